#pragma once

#include "core/TAoiSource.h"
#include "core/TRecordingJobOptions.h"

#include <QString>

#include <optional>
#include <vector>

// What one table of AOI measures without a window asks for.
struct TAoiMetricsOptions : TRecordingJobOptions
{
    TAoiSource Aois;
    QString Transitions;            // the transitions table to write too; empty: none
    std::optional<int> Dispersion;  // the fixation limits; none: the settings file's
    std::optional<int> MinDuration; // milliseconds

    // --aoi-metrics OUT.csv: the table written, one row per area.
    static TOptionDeclaration TableDeclaration();
    // Said when measures are asked for without --aois.
    static QString AoisMissing();
    // The options of `vistrel --aoi-metrics`.
    static const std::vector<TOption<TAoiMetricsOptions>>& Options();
};
