#include "core/TExportBatchList.h"

#include "core/TExportPlan.h"
#include "core/TOptionValue.h"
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

using TColumn = TOption<TExportOptions>;

const TColumn& ColumnOf(const QString& column)
{
    const std::vector<TColumn>& options = TExportOptions::Options();
    return *std::find_if(options.begin(), options.end(), [&column](const TColumn& o) { return o.Column == column; });
}

// The columns of the export's options that `fit`, in their order.
QStringList ColumnsOf(const std::function<bool(const TColumn&)>& fit)
{
    QStringList columns;
    for (const TColumn& option : TExportOptions::Options()) {
        if (!option.Column.isEmpty() && fit(option))
            columns << option.Column;
    }
    return columns;
}

// The columns every list has: those of the options an export needs.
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
    return ColumnsOf([](const TColumn&) { return true; });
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
    const QStringList needed = NeededColumns();
    for (const QString& column : needed) {
        if (!FHeader.contains(column))
            Fail(QStringLiteral("%1 is missing; every list needs the columns %2.")
                     .arg(Where(1, column), TOptionValue::Listed(needed, QStringLiteral("and"))));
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
    QStringList groups;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (!cells[i].isEmpty())
            SetCell(row.Options, groups, ColumnOf(FHeader[i]), cells[i], Where(line, FHeader[i]));
    }
    for (const QString& column : NeededColumns()) {
        if (cells[FHeader.indexOf(column)].isEmpty())
            Fail(QStringLiteral("%1 needs a value.").arg(Where(line, column)));
    }
    try {
        row.Options.CheckAois();
    } catch (const std::exception& e) {
        Fail(QStringLiteral("%1: %2").arg(Where(line, TExportOptions::AoiMetricsColumn), QString::fromUtf8(e.what())));
    }
    FRows.push_back(row);
}

// A cell is read as its option's value on the command line; a switch's cell
// says yes or no.
void TExportBatchList::SetCell(TExportOptions& options, QStringList& groups, const TOption<TExportOptions>& option,
                               const QString& cell, const QString& subject) const
{
    if (!option.Group.isEmpty()) {
        if (groups.contains(option.Group))
            Fail(QStringLiteral("%1: give either %2.").arg(subject, GroupColumns(option.Group)));
        groups << option.Group;
    }
    switch (option.Kind) {
    case TOptionDeclaration::Switch:
        if (TOptionValue::YesOrNo(subject, cell))
            option.Read(options, subject, QString());
        break;
    case TOptionDeclaration::File: option.Read(options, subject, PathOf(cell)); break;
    case TOptionDeclaration::Value: option.Read(options, subject, cell); break;
    }
}

// Jobs run side by side, so none may write what another writes or reads.
void TExportBatchList::RefuseSharedFiles() const
{
    QHash<QString, int> readBy;
    for (const TRow& row : FRows) {
        QStringList inputs = row.Options.Recording.Files();
        if (row.Options.Aois.Named())
            inputs << row.Options.Aois.File;
        for (const QString& input : inputs)
            readBy.insert(FileKey(input), readBy.value(FileKey(input), row.Line));
    }
    QHash<QString, int> writtenBy;
    for (const TRow& row : FRows) {
        std::vector<std::pair<QString, QString>> outputs{
            {TExportOptions::OutputColumn, TExportPlan::OutputFileName(row.Options.Output)}};
        if (!row.Options.AoiMetrics.isEmpty())
            outputs.emplace_back(TExportOptions::AoiMetricsColumn, row.Options.AoiMetrics);
        for (const auto& [column, output] : outputs) {
            const QString key = FileKey(output);
            if (writtenBy.contains(key))
                Fail(QStringLiteral("%1: %2 is written by line %3 already.")
                         .arg(Where(row.Line, column), output)
                         .arg(writtenBy[key]));
            if (readBy.contains(key))
                Fail(
                    QStringLiteral("%1: %2 is read by line %3.").arg(Where(row.Line, column), output).arg(readBy[key]));
            writtenBy.insert(key, row.Line);
        }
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
