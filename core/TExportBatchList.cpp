/*
 * Reads a study's CSV list into rows of export options and study columns, refusing every problem
 * before any work starts. Parse runs ReadLines, which splits lines into cells with Cells and hands
 * the header to ReadHeader and each non-blank row to AddRow. AddRow passes each non-empty cell
 * through SetCell to its column's option. RefuseSharedFiles then makes sure no row writes a file
 * that another row reads or writes, or the list itself. All the column lookups share one static
 * table built by RowOptions.
 */
#include "core/TExportBatchList.h"

#include "core/TExportPlan.h"
#include "core/TOptionValue.h"
#include "core/TRecordingSession.h"
#include "video/TInputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

using TRow = TExportBatchList::TRow;
using TColumn = TOption<TRow>;

// The export's options, then the study's own columns. A row may write
// analyses alone, so the video's output is no column every list needs.
std::vector<TColumn> RowOptions()
{
    // Each export option is rebased to act on a row's Options, so that one table reads both kinds
    // of column.
    std::vector<TColumn> options =
        TColumn::Within(TExportOptions::Options(), [](TRow& row) -> TExportOptions& { return row.Options; });
    for (TColumn& option : options) {
        // Clearing Missing makes the output column optional, because NeededColumns takes an option
        // with a non-empty Missing as required.
        if (option.Column == TExportOptions::OutputColumn)
            option.Missing.clear();
    }
    const std::vector<TColumn> study =
        TColumn::Within(TStudyColumns::Options(), [](TRow& row) -> TStudyColumns& { return row.Study; });
    options.insert(options.end(), study.begin(), study.end());
    return options;
}

const TColumn& ColumnOf(const QString& column)
{
    const std::vector<TColumn>& options = TExportBatchList::Options();
    // The column must exist: callers pass only header names, which ReadHeader has already checked
    // against Columns().
    return *std::find_if(options.begin(), options.end(), [&column](const TColumn& o) { return o.Column == column; });
}

// The columns of the options that `fit`, in their order.
QStringList ColumnsOf(const std::function<bool(const TColumn&)>& fit)
{
    QStringList columns;
    for (const TColumn& option : TExportBatchList::Options()) {
        // Options without a column name never take part in the header checks.
        if (!option.Column.isEmpty() && fit(option))
            columns << option.Column;
    }
    return columns;
}

// The columns every list has: that of the recording.
QStringList NeededColumns()
{
    return ColumnsOf([](const TColumn& option) { return !option.Missing.isEmpty(); });
}

// The columns of a group's options as a choice: "a video or a picture".
QString GroupColumns(const QString& group)
{
    QStringList choices;
    for (const QString& column : ColumnsOf([&group](const TColumn& option) { return option.Group == group; }))
        choices << QStringLiteral("a ") + column;
    return TOptionValue::Listed(choices, QStringLiteral("or"));
}

// One file however it is named: through links, "..", or a folder's other names.
QString FileKey(const QString& path)
{
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so an
    // output not yet written still gets a key; on error the cleaned path is used instead.
    std::error_code error;
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    return error ? QDir::cleanPath(path) : QFile::decodeName(QByteArray::fromStdString(canonical.string()));
}

// Which row first reads each file, and which writes it; a further output is
// refused when it is any of them or the list itself.
struct TFileUse
{
    QString List;
    QHash<QString, int> ReadBy;
    QHash<QString, int> WrittenBy;

    void Refuse(const QString& file, const QString& subject) const
    {
        const QString key = FileKey(file);
        // The list itself is checked first, then earlier writers, then readers; the first match
        // decides the message.
        if (key == FileKey(List))
            Fail(QStringLiteral("%1: %2 is the list itself.").arg(subject, file));
        if (WrittenBy.contains(key))
            Fail(QStringLiteral("%1: %2 is written by line %3 already.").arg(subject, file).arg(WrittenBy[key]));
        if (ReadBy.contains(key))
            Fail(QStringLiteral("%1: %2 is read by line %3.").arg(subject, file).arg(ReadBy[key]));
    }
};

QHash<QString, int> ReadBy(const std::vector<TRow>& rows)
{
    QHash<QString, int> readBy;
    for (const TRow& row : rows) {
        for (const QString& input : row.Inputs())
            readBy.insert(FileKey(input), readBy.value(FileKey(input), row.Line));
    }
    return readBy;
}

} // namespace

TExportBatchList TExportBatchList::Read(const QString& path)
{
    return Parse(TextOf(path), path, QFileInfo(path).absoluteDir());
}

TExportBatchList TExportBatchList::Parse(const QString& text, const QString& name, const QDir& folder)
{
    TExportBatchList list(name, folder);
    list.ReadLines(
        text, [&list](const QString& header) { list.ReadHeader(header); },
        [&list](int line, const QStringList& cells) { list.AddRow(int(list.FRows.size()) + 1, line, cells); });
    // Shared files are checked only after every row is read, since a later row may read what an
    // earlier row writes.
    list.RefuseSharedFiles();
    return list;
}

QStringList TExportBatchList::Recordings(const QString& path)
{
    TExportBatchList list(path, QFileInfo(path).absoluteDir());
    const QString column = RecordingColumn();
    qsizetype at = -1;
    QStringList recordings;
    list.ReadLines(
        TextOf(path),
        [&](const QString& header) {
            // Header names are only lowered, not checked against the known columns, because the
            // other columns are ignored here.
            for (const QString& cell : list.Cells(1, header))
                list.FHeader << cell.toLower();
            at = list.FHeader.indexOf(column);
            if (at < 0)
                Fail(QStringLiteral("%1 is missing; it names the recordings of the list.").arg(list.Where(1, column)));
        },
        [&](int line, const QStringList& cells) {
            if (cells[at].isEmpty())
                Fail(QStringLiteral("%1 needs a value.").arg(list.Where(line, column)));
            recordings << list.PathOf(cells[at]);
        });
    return recordings;
}

QString TExportBatchList::RecordingColumn()
{
    return TRecordingParameters::Options().front().Column;
}

QString TExportBatchList::TextOf(const QString& path)
{
    QFile file(path);
    if (!TInputFile::Problem(path).isEmpty() || !file.open(QIODevice::ReadOnly))
        Fail(TInputFile::Explained(QStringLiteral("Cannot open file %1.").arg(path), path));
    return QString::fromUtf8(file.readAll());
}

void TExportBatchList::ReadLines(const QString& text, const std::function<void(const QString& header)>& readHeader,
                                 const std::function<void(int line, const QStringList& cells)>& readRow)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // A spreadsheet's UTF-8 export may begin with a byte order mark.
    if (!lines.isEmpty() && lines[0].startsWith(QChar(0xFEFF)))
        lines[0].remove(0, 1);
    // Splitting on '\n' and then chopping a trailing '\r' accepts both Unix and Windows line
    // endings.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // QString::split always gives at least one element, so lines[0] exists even for empty text,
    // which is refused here.
    if (lines[0].trimmed().isEmpty())
        Fail(QStringLiteral("%1 line 1 should name the columns, such as recording,output.").arg(FName));
    readHeader(lines[0]);
    int rows = 0;
    for (int at = 1; at < lines.size(); ++at) {
        // Blank lines, often one at the end, are no rows.
        if (lines[at].trimmed().isEmpty())
            continue;
        // The header has already been read, so Cells can name a column from FHeader in its
        // refusals; `at + 1` is the 1-based file line.
        const QStringList cells = Cells(at + 1, lines[at]);
        // Example: with the header recording,output, the row a.edf is refused as 1 cell against 2
        // columns, while a.edf, gives 2 cells, the second empty.
        if (cells.size() != FHeader.size())
            Fail(QStringLiteral("%1 has %2 cells, but the header names %3 columns.")
                     .arg(Where(at + 1))
                     .arg(cells.size())
                     .arg(FHeader.size()));
        readRow(at + 1, cells);
        ++rows;
    }
    if (rows == 0)
        Fail(QStringLiteral("%1 has no rows under its header.").arg(FName));
}

std::vector<TExportBatchList::TRow> TExportBatchList::Slice(int first, int last) const
{
    const int count = int(FRows.size());
    // Example: with 10 rows, 8-20 gives rows 8 to 10, while 11-12 and 5-3 are refused.
    if (first < 1 || first > last || first > count)
        Fail(QStringLiteral("The list has rows 1 to %1, so it has no rows %2-%3.").arg(count).arg(first).arg(last));
    return {FRows.begin() + (first - 1), FRows.begin() + std::min(last, count)};
}

QStringList TExportBatchList::Columns()
{
    return ColumnsOf([](const TColumn&) { return true; });
}

QStringList TExportBatchList::OutputColumns()
{
    return QStringList{TExportOptions::OutputColumn} + TStudyColumns::OutputColumns();
}

const std::vector<TOption<TExportBatchList::TRow>>& TExportBatchList::Options()
{
    // Built on the first call and shared by every lookup afterwards.
    static const std::vector<TColumn> options = RowOptions();
    return options;
}

QString TExportBatchList::TRow::Name() const
{
    return Study.Name.isEmpty() ? QFileInfo(Options.Recording.EyedatFilename).completeBaseName() : Study.Name;
}

QStringList TExportBatchList::TRow::Inputs() const
{
    QStringList inputs = Options.Recording.Files();
    if (!Study.Aois.isEmpty())
        inputs << Study.Aois;
    return inputs;
}

std::vector<TStudyColumns::TOutput> TExportBatchList::TRow::Outputs() const
{
    std::vector<TStudyColumns::TOutput> outputs;
    // The output cell goes through TExportPlan::OutputFileName, so the file is compared as the
    // export will write it.
    if (!Options.Output.isEmpty())
        outputs.push_back({TExportOptions::OutputColumn, TExportPlan::OutputFileName(Options.Output)});
    const std::vector<TStudyColumns::TOutput> analyses = Study.Outputs();
    outputs.insert(outputs.end(), analyses.begin(), analyses.end());
    return outputs;
}

void TExportBatchList::ReadHeader(const QString& line)
{
    const QStringList known = Columns();
    const QStringList cells = Cells(1, line);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Column names are matched regardless of case and stored lowered, so Recording and
        // recording count as one column.
        const QString column = cells[i].toLower();
        // An empty header cell is named by its 1-based position in the refusal.
        const QString where = Where(1, column.isEmpty() ? QString::number(i + 1) : cells[i]);
        if (!known.contains(column))
            Fail(QStringLiteral("%1 is not a column of the list; the columns are %2.")
                     .arg(where, known.join(QLatin1String(", "))));
        if (FHeader.contains(column))
            Fail(QStringLiteral("%1 is named twice.").arg(where));
        FHeader << column;
    }
    const QStringList needed = NeededColumns();
    for (const QString& column : needed) {
        if (!FHeader.contains(column))
            Fail(QStringLiteral("%1 is missing; every list needs the %2 %3.")
                     .arg(Where(1, column), needed.size() == 1 ? QStringLiteral("column") : QStringLiteral("columns"),
                          TOptionValue::Listed(needed, QStringLiteral("and"))));
    }
}

void TExportBatchList::AddRow(int number, int line, const QStringList& cells)
{
    // Each row starts from default options, so an empty cell leaves the single export's default in
    // place.
    TRow row{number, line, TExportOptions(), TStudyColumns()};
    QStringList groups;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Empty cells are skipped altogether: they set nothing and claim no group.
        if (!cells[i].isEmpty())
            SetCell(row, groups, ColumnOf(FHeader[i]), cells[i], Where(line, FHeader[i]));
    }
    for (const QString& column : NeededColumns()) {
        // ReadHeader has refused a header without a needed column, so indexOf finds each one.
        if (cells[FHeader.indexOf(column)].isEmpty())
            Fail(QStringLiteral("%1 needs a value.").arg(Where(line, column)));
    }
    FRows.push_back(row);
}

// A cell is read as its option's value on the command line; a switch's cell
// says yes or no.
void TExportBatchList::SetCell(TRow& row, QStringList& groups, const TOption<TRow>& option, const QString& cell,
                               const QString& subject) const
{
    if (!option.Group.isEmpty()) {
        // Example: a row that fills both a video and a picture cell of one group is refused.
        if (groups.contains(option.Group))
            Fail(QStringLiteral("%1: give either %2.").arg(subject, GroupColumns(option.Group)));
        groups << option.Group;
    }
    switch (option.Kind) {
    case TOptionDeclaration::Switch:
        // Only a yes applies the switch, and with no value, just as giving the switch on the
        // command line would.
        if (TOptionValue::YesOrNo(subject, cell))
            option.Read(row, subject, QString());
        break;
    // A file cell is resolved against the list's folder before its option reads it.
    case TOptionDeclaration::File: option.Read(row, subject, PathOf(cell)); break;
    case TOptionDeclaration::Value: option.Read(row, subject, cell); break;
    }
}

// Rows run side by side, so none may write what another writes or reads,
// and none the list itself.
void TExportBatchList::RefuseSharedFiles() const
{
    // Readers are gathered from all rows first, so a row may not write what any row reads, earlier
    // or later.
    TFileUse use{ListFile(), ReadBy(FRows), {}};
    for (const TRow& row : FRows) {
        for (const TStudyColumns::TOutput& output : row.Outputs()) {
            // Each output is checked before it is recorded, so a row that names one file twice is
            // refused against its own line.
            use.Refuse(output.File, Where(row.Line, output.Column));
            use.WrittenBy.insert(FileKey(output.File), row.Line);
        }
    }
}

void TExportBatchList::RefuseOutput(const QString& fileName, const QString& subject) const
{
    // All rows' outputs are recorded before the one further file is checked.
    TFileUse use{ListFile(), ReadBy(FRows), {}};
    for (const TRow& row : FRows) {
        for (const TStudyColumns::TOutput& output : row.Outputs())
            use.WrittenBy.insert(FileKey(output.File), row.Line);
    }
    use.Refuse(fileName, subject);
}

void TExportBatchList::RequireOutputs() const
{
    for (const TRow& row : FRows) {
        // Parse accepts rows that write nothing, so this refusal happens only when this method is
        // called.
        if (row.Outputs().empty())
            Fail(QStringLiteral("%1 names no file to write; give it %2.")
                     .arg(Where(row.Line), TOptionValue::Listed(OutputColumns(), QStringLiteral("or"))));
    }
}

// Cells are separated by commas; a cell in double quotes may hold commas, and
// "" stands for a quote within it. Spaces around an unquoted cell are dropped.
QStringList TExportBatchList::Cells(int line, const QString& text) const
{
    QStringList cells;
    qsizetype at = 0;
    while (true) {
        // While the header is being read, or past its last column, a column is named by its
        // 1-based position.
        const QString column =
            cells.size() < FHeader.size() ? FHeader[cells.size()] : QString::number(cells.size() + 1);
        // Leading spaces are skipped, so a quote after spaces still opens a quoted cell.
        while (at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        QString cell;
        if (at < text.size() && text[at] == QLatin1Char('"')) {
            for (++at;; ++at) {
                if (at >= text.size())
                    Fail(QStringLiteral("%1: the quoted cell has no closing quote.").arg(Where(line, column)));
                if (text[at] == QLatin1Char('"')) {
                    // A doubled quote stands for one literal quote: "say ""hi""" reads as say
                    // "hi".
                    if (at + 1 < text.size() && text[at + 1] == QLatin1Char('"'))
                        ++at;
                    else
                        break;
                }
                cell += text[at];
            }
            // Steps past the closing quote; only spaces may then come before the comma or the end
            // of the line.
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
        // A line that ends in a comma goes round once more and gives a final empty cell.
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

QString TExportBatchList::ListFile() const
{
    // The list's own file name joined to its folder, so the list is compared as a path in its
    // folder.
    return FFolder.filePath(QFileInfo(FName).fileName());
}

QString TExportBatchList::PathOf(const QString& cell) const
{
    // A name ending in "/" stays a folder, which the export refuses to write.
    const QString path = QDir::cleanPath(FFolder.absoluteFilePath(cell));
    // cleanPath drops any trailing slash, so it is put back here: with the folder /s, the cell
    // out/ becomes /s/out/.
    return cell.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}
