#include "core/TExportBatchList.h"

#include "core/TExportOptionParser.h"
#include "core/TExportPlan.h"
#include "core/TRecordingSession.h"
#include "video/TInputFile.h"

#include <QFile>
#include <QHash>

#include <filesystem>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

const QString RecordingColumn = QStringLiteral("recording");
const QString OutputColumn = QStringLiteral("output");

bool YesOrNo(const QString& subject, const QString& cell)
{
    if (cell.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (cell.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return false;
    Fail(QStringLiteral("%1 expects yes or no, not '%2'.").arg(subject, cell));
}

// One file however it is named: through links, "..", or a folder's other names.
QString FileKey(const QString& path)
{
    std::error_code error;
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    return error ? QDir::cleanPath(path) : QFile::decodeName(QByteArray::fromStdString(canonical.string()));
}

} // namespace

TExportBatchList TExportBatchList::Read(const QString& path)
{
    QFile file(path);
    if (!TInputFile::Problem(path).isEmpty() || !file.open(QIODevice::ReadOnly))
        Fail(TInputFile::Explained(QStringLiteral("Cannot open file %1.").arg(path), path));
    return Parse(QString::fromUtf8(file.readAll()), path, QFileInfo(path).absoluteDir());
}

TExportBatchList TExportBatchList::Parse(const QString& text, const QString& name, const QDir& folder)
{
    TExportBatchList list(name, folder);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A spreadsheet's UTF-8 export may begin with a byte order mark.
    if (!lines.isEmpty() && lines[0].startsWith(QChar(0xFEFF)))
        lines[0].remove(0, 1);
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (lines[0].trimmed().isEmpty())
        Fail(QStringLiteral("%1 line 1 should name the columns, such as recording,output.").arg(name));
    list.ReadHeader(lines[0]);
    for (int at = 1; at < lines.size(); ++at) {
        // Blank lines, often one at the end, are no rows.
        if (!lines[at].trimmed().isEmpty())
            list.AddRow(int(list.FRows.size()) + 1, at + 1, lines[at]);
    }
    if (list.FRows.empty())
        Fail(QStringLiteral("%1 has no rows under its header.").arg(name));
    list.RefuseSharedFiles();
    return list;
}

std::vector<TExportBatchList::TRow> TExportBatchList::Slice(int first, int last) const
{
    const int count = int(FRows.size());
    if (first < 1 || first > last || first > count)
        Fail(QStringLiteral("The list has rows 1 to %1, so it has no rows %2-%3.").arg(count).arg(first).arg(last));
    return {FRows.begin() + (first - 1), FRows.begin() + std::min(last, count)};
}

QStringList TExportBatchList::Columns()
{
    return {RecordingColumn,
            OutputColumn,
            QStringLiteral("video"),
            QStringLiteral("picture"),
            QStringLiteral("eyedat_size"),
            QStringLiteral("player_size"),
            QStringLiteral("range"),
            QStringLiteral("fps"),
            QStringLiteral("codec"),
            QStringLiteral("quality"),
            QStringLiteral("timecode"),
            QStringLiteral("fixations")};
}

void TExportBatchList::ReadHeader(const QString& line)
{
    const QStringList known = Columns();
    const QStringList cells = Cells(1, line);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QString column = cells[i].toLower();
        const QString where = Where(1, column.isEmpty() ? QString::number(i + 1) : cells[i]);
        if (!known.contains(column))
            Fail(QStringLiteral("%1 is not a column of the list; the columns are %2.")
                     .arg(where, known.join(QLatin1String(", "))));
        if (FHeader.contains(column))
            Fail(QStringLiteral("%1 is named twice.").arg(where));
        FHeader << column;
    }
    for (const QString& required : {RecordingColumn, OutputColumn}) {
        if (!FHeader.contains(required))
            Fail(QStringLiteral("%1 is missing; every list needs the columns recording and output.")
                     .arg(Where(1, required)));
    }
}

void TExportBatchList::AddRow(int number, int line, const QString& text)
{
    const QStringList cells = Cells(line, text);
    if (cells.size() != FHeader.size())
        Fail(QStringLiteral("%1 has %2 cells, but the header names %3 columns.")
                 .arg(Where(line))
                 .arg(cells.size())
                 .arg(FHeader.size()));
    TRow row{number, line, TExportOptions()};
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (!cells[i].isEmpty())
            SetCell(row.Options, FHeader[i], cells[i], Where(line, FHeader[i]));
    }
    for (const QString& required : {RecordingColumn, OutputColumn}) {
        if (cells[FHeader.indexOf(required)].isEmpty())
            Fail(QStringLiteral("%1 needs a value.").arg(Where(line, required)));
    }
    FRows.push_back(row);
}

void TExportBatchList::SetCell(TExportOptions& options, const QString& column, const QString& cell,
                               const QString& subject) const
{
    using Parser = TExportOptionParser;
    TRecordingParameters& recording = options.Recording;
    if (column == RecordingColumn) {
        recording.EyedatFilename = PathOf(cell);
    } else if (column == OutputColumn) {
        options.Output = PathOf(cell);
    } else if (column == QLatin1String("video") || column == QLatin1String("picture")) {
        if (recording.VideoChosen || recording.BitmapChosen)
            Fail(QStringLiteral("%1: give either a video or a picture.").arg(subject));
        const bool video = column == QLatin1String("video");
        (video ? recording.VideoChosen : recording.BitmapChosen) = true;
        (video ? recording.AVIVideoFilename : recording.BitmapFilename) = PathOf(cell);
    } else if (column == QLatin1String("eyedat_size")) {
        recording.EyedatSize = Parser::EyedatSize(subject, cell);
    } else if (column == QLatin1String("player_size")) {
        recording.PlayerSize = Parser::PlayerSize(subject, cell);
    } else if (column == QLatin1String("range")) {
        std::tie(options.RangeStart, options.RangeEnd) = Parser::Range(subject, cell);
        options.SelectedRange = true;
    } else if (column == QLatin1String("fps")) {
        options.FrameRate = Parser::FrameRate(subject, cell);
    } else if (column == QLatin1String("codec")) {
        options.Codec = Parser::Codec(subject, cell);
    } else if (column == QLatin1String("quality")) {
        options.Quality = Parser::Quality(subject, cell);
    } else if (column == QLatin1String("timecode")) {
        options.Timecode = YesOrNo(subject, cell);
    } else if (column == QLatin1String("fixations")) {
        options.Fixations = YesOrNo(subject, cell);
    }
}

// Jobs run side by side, so none may write what another writes or reads.
void TExportBatchList::RefuseSharedFiles() const
{
    QHash<QString, int> readBy;
    for (const TRow& row : FRows) {
        for (const QString& input : row.Options.Recording.Files())
            readBy.insert(FileKey(input), readBy.value(FileKey(input), row.Line));
    }
    QHash<QString, int> writtenBy;
    for (const TRow& row : FRows) {
        const QString output = TExportPlan::OutputFileName(row.Options.Output);
        const QString key = FileKey(output);
        if (writtenBy.contains(key))
            Fail(QStringLiteral("%1: %2 is written by line %3 already.")
                     .arg(Where(row.Line, OutputColumn), output)
                     .arg(writtenBy[key]));
        if (readBy.contains(key))
            Fail(QStringLiteral("%1: %2 is read by line %3.")
                     .arg(Where(row.Line, OutputColumn), output)
                     .arg(readBy[key]));
        writtenBy.insert(key, row.Line);
    }
}

// Cells are separated by commas; a cell in double quotes may hold commas, and
// "" stands for a quote within it. Spaces around an unquoted cell are dropped.
QStringList TExportBatchList::Cells(int line, const QString& text) const
{
    QStringList cells;
    qsizetype at = 0;
    while (true) {
        const QString column =
            cells.size() < FHeader.size() ? FHeader[cells.size()] : QString::number(cells.size() + 1);
        while (at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        QString cell;
        if (at < text.size() && text[at] == QLatin1Char('"')) {
            for (++at;; ++at) {
                if (at >= text.size())
                    Fail(QStringLiteral("%1: the quoted cell has no closing quote.").arg(Where(line, column)));
                if (text[at] == QLatin1Char('"')) {
                    if (at + 1 < text.size() && text[at + 1] == QLatin1Char('"'))
                        ++at;
                    else
                        break;
                }
                cell += text[at];
            }
            ++at;
            while (at < text.size() && text[at] == QLatin1Char(' '))
                ++at;
            if (at < text.size() && text[at] != QLatin1Char(','))
                Fail(QStringLiteral("%1: text follows the closing quote.").arg(Where(line, column)));
        } else {
            const qsizetype comma = text.indexOf(QLatin1Char(','), at);
            const qsizetype end = comma < 0 ? text.size() : comma;
            cell = text.mid(at, end - at).trimmed();
            if (cell.contains(QLatin1Char('"')))
                Fail(QStringLiteral("%1: a quote may only begin a cell.").arg(Where(line, column)));
            at = end;
        }
        cells << cell;
        if (at >= text.size())
            return cells;
        ++at; // the comma
    }
}

QString TExportBatchList::Where(int line) const
{
    return QStringLiteral("%1 line %2").arg(FName).arg(line);
}

QString TExportBatchList::Where(int line, const QString& column) const
{
    return QStringLiteral("%1, column %2").arg(Where(line), column);
}

QString TExportBatchList::PathOf(const QString& cell) const
{
    // A name ending in "/" stays a folder, which the export refuses to write.
    const QString path = QDir::cleanPath(FFolder.absoluteFilePath(cell));
    return cell.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}
