#pragma once

#include "core/TRecordingJobOptions.h"

#include <optional>
#include <vector>

// What one heat map without a window asks for.
struct THeatMapOptions : TRecordingJobOptions
{
    std::optional<int> At;          // milliseconds into the video whose frame is the background
    std::optional<double> Sigma;    // pixels; none: a thirtieth of the player width
    bool Samples = false;           // each valid sample instead of each fixation
    std::optional<int> Dispersion;  // the fixation limits; none: the settings file's
    std::optional<int> MinDuration; // milliseconds

    // The options of `vistrel --heatmap`.
    static const std::vector<TOption<THeatMapOptions>>& Options();
};
