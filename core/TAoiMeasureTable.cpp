#include "core/TAoiMeasureTable.h"

#include "core/TOutputFile.h"

namespace {
QString Ms(double ms)
{
    return QString::number(ms, 'f', 3);
}

QString Ms(const std::optional<double>& ms)
{
    return ms ? Ms(*ms) : QString();
}

// Quoted when a comma, a quote or a line break would split it.
QString CsvField(const QString& field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A tab or a line break would start a new cell or row when pasted.
QString TextField(const QString& cell)
{
    QString field = cell;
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

TAoiMeasureTable::TCells TAoiMeasureTable::Cells(const TAoiMeasures::TResult& result)
{
    TCells cells{Columns()};
    for (const TAoiMeasure& row : result.Rows)
        cells.push_back({row.Aoi, Ms(row.EntryMs), Ms(row.FirstFixationMs), Ms(row.DwellMs),
                         QString::number(row.DwellPercent, 'f', 3), QString::number(row.Fixations),
                         QString::number(row.Visits), Ms(row.MeanVisitMs), Ms(row.SamplesMs)});
    return cells;
}

TAoiMeasureTable::TCells TAoiMeasureTable::TransitionCells(const TAoiMeasures::TResult& result)
{
    TCells cells{{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("count")}};
    for (qsizetype a = 0; a < result.Names.size(); ++a)
        for (qsizetype b = 0; b < result.Names.size(); ++b)
            if (a != b)
                cells.push_back({result.Names[a], result.Names[b],
                                 QString::number(result.Transitions[size_t(a)][size_t(b)])});
    return cells;
}

QString TAoiMeasureTable::Join(const TCells& cells, QChar separator, QString (*field)(const QString&))
{
    QString text;
    for (const QStringList& row : cells) {
        QStringList fields;
        for (const QString& cell : row)
            fields << field(cell);
        text += fields.join(separator) + QLatin1Char('\n');
    }
    return text;
}

QByteArray TAoiMeasureTable::Csv(const TAoiMeasures::TResult& result)
{
    return Join(Cells(result), QLatin1Char(','), CsvField).toUtf8();
}

QByteArray TAoiMeasureTable::TransitionsCsv(const TAoiMeasures::TResult& result)
{
    return Join(TransitionCells(result), QLatin1Char(','), CsvField).toUtf8();
}

QString TAoiMeasureTable::Text(const TAoiMeasures::TResult& result)
{
    return Join(Cells(result), QLatin1Char('\t'), TextField);
}

QString TAoiMeasureTable::TransitionsText(const TAoiMeasures::TResult& result)
{
    return Join(TransitionCells(result), QLatin1Char('\t'), TextField);
}

void TAoiMeasureTable::SaveCsv(const TAoiMeasures::TResult& result, const QString& fileName)
{
    TOutputFile::Write(fileName, Csv(result));
}

void TAoiMeasureTable::SaveTransitionsCsv(const TAoiMeasures::TResult& result, const QString& fileName)
{
    TOutputFile::Write(fileName, TransitionsCsv(result));
}
