#pragma once

#include "core/TAoiMeasures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The measures of areas of interest as tables: CSV files (comma-separated,
// fields quoted where they must be, milliseconds with three decimals) and tab-
// separated text for the clipboard, which spreadsheets take as columns.
//
// The per-area table has a header line, then one line per area in the set's
// order: aoi, entry_ms, first_fixation_ms, dwell_ms, dwell_percent, fixations,
// visits, mean_visit_ms, samples_ms; an area never entered leaves entry_ms and
// first_fixation_ms empty. The transitions table has a header line from, to,
// count, then a line for every ordered pair of different areas, "(none)" last,
// zeros included, so that the tables of several recordings line up.
class TAoiMeasureTable
{
public:
    static QStringList Columns();
    // One area's cells of the per-area table after its name: the columns from entry_ms on.
    static QStringList MeasureCells(const TAoiMeasure& row);

    static QByteArray Csv(const TAoiMeasures::TResult& result);
    static QByteArray TransitionsCsv(const TAoiMeasures::TResult& result);
    static QString Text(const TAoiMeasures::TResult& result);
    static QString TransitionsText(const TAoiMeasures::TResult& result);

    // Written whole under a temporary name, then renamed (TOutputFile).
    static void SaveCsv(const TAoiMeasures::TResult& result, const QString& fileName);
    static void SaveTransitionsCsv(const TAoiMeasures::TResult& result, const QString& fileName);

private:
    using TCells = std::vector<QStringList>;
    static TCells Cells(const TAoiMeasures::TResult& result);
    static TCells TransitionCells(const TAoiMeasures::TResult& result);
    static QByteArray JoinCsv(const TCells& cells);
    static QString JoinText(const TCells& cells);
};
