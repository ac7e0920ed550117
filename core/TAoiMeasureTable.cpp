/*
 * Builds each table once as rows of text cells, header row first, then joins them either as CSV
 * through TCsvLine or as tab-separated text, so the file and the clipboard always hold the same
 * cells. The Save methods hand the finished CSV bytes to TOutputFile.
 */
#include "core/TAoiMeasureTable.h"

#include "core/TOutputFile.h"
#include "eyedata/TCsvLine.h"

namespace {
QString Ms(double ms)
{
    return QString::number(ms, 'f', 3);
}

// An absent value becomes an empty cell, as for an area never entered.
QString Ms(const std::optional<double>& ms)
{
    return ms ? Ms(*ms) : QString();
}

// A tab or a line break would start a new cell or row when pasted.
QString TextField(const QString& cell)
{
    QString field = cell;
    // Replaced with spaces rather than quoted, since JoinText writes no quoting.
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r')})
        field.replace(c, QLatin1Char(' '));
    return field;
}
} // namespace

QStringList TAoiMeasureTable::Columns()
{
    return {QStringLiteral("aoi"),           QStringLiteral("entry_ms"),  QStringLiteral("first_fixation_ms"),
            QStringLiteral("dwell_ms"),      QStringLiteral("dwell_percent"), QStringLiteral("fixations"),
            QStringLiteral("visits"),        QStringLiteral("mean_visit_ms"), QStringLiteral("samples_ms")};
}

QStringList TAoiMeasureTable::MeasureCells(const TAoiMeasure& row)
{
    return {Ms(row.EntryMs),           Ms(row.FirstFixationMs),     Ms(row.DwellMs),
            QString::number(row.DwellPercent, 'f', 3), QString::number(row.Fixations),
            QString::number(row.Visits), Ms(row.MeanVisitMs),         Ms(row.SamplesMs)};
}

TAoiMeasureTable::TCells TAoiMeasureTable::Cells(const TAoiMeasures::TResult& result)
{
    TCells cells{Columns()};
    for (const TAoiMeasure& row : result.Rows)
        cells.push_back(QStringList{row.Aoi} + MeasureCells(row));
    return cells;
}

TAoiMeasureTable::TCells TAoiMeasureTable::TransitionCells(const TAoiMeasures::TResult& result)
{
    TCells cells{{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("count")}};
    // Every ordered pair of different names, "(none)" included as the last name; two areas and
    // "(none)" give 3 × 2 = 6 rows after the header.
    for (qsizetype a = 0; a < result.Names.size(); ++a)
        for (qsizetype b = 0; b < result.Names.size(); ++b)
            if (a != b)
                cells.push_back({result.Names[a], result.Names[b],
                                 QString::number(result.Transitions[size_t(a)][size_t(b)])});
    return cells;
}

QByteArray TAoiMeasureTable::JoinCsv(const TCells& cells)
{
    std::string text;
    TCsvLine line;
    for (const QStringList& row : cells) {
        // The one TCsvLine is reused, so it is cleared before each row's cells go in.
        line.Clear();
        for (const QString& cell : row)
            line.Text(cell.toStdString());
        line.AppendTo(text);
    }
    return QByteArray::fromStdString(text);
}

QString TAoiMeasureTable::JoinText(const TCells& cells)
{
    QString text;
    for (const QStringList& row : cells) {
        QStringList fields;
        for (const QString& cell : row)
            fields << TextField(cell);
        // Each row ends in a line break, the last row included.
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray TAoiMeasureTable::Csv(const TAoiMeasures::TResult& result)
{
    return JoinCsv(Cells(result));
}

QByteArray TAoiMeasureTable::TransitionsCsv(const TAoiMeasures::TResult& result)
{
    return JoinCsv(TransitionCells(result));
}

QString TAoiMeasureTable::Text(const TAoiMeasures::TResult& result)
{
    return JoinText(Cells(result));
}

QString TAoiMeasureTable::TransitionsText(const TAoiMeasures::TResult& result)
{
    return JoinText(TransitionCells(result));
}

void TAoiMeasureTable::SaveCsv(const TAoiMeasures::TResult& result, const QString& fileName)
{
    // The whole CSV is built in memory before anything is written.
    TOutputFile::Write(fileName, Csv(result));
}

void TAoiMeasureTable::SaveTransitionsCsv(const TAoiMeasures::TResult& result, const QString& fileName)
{
    TOutputFile::Write(fileName, TransitionsCsv(result));
}
