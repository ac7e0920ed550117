#pragma once

#include "core/TExportOptions.h"

#include <QString>

#include <vector>

// What a swarm without a window asks for: the video to write, the study's
// list, the scene video, and of the export's options those that apply to the
// whole group (the player size, the range of the video, the frame rate, the
// compressor and its quality).
struct TSwarmOptions : TExportOptions
{
    static constexpr int DefaultTrailMs = 300;
    static constexpr int MaxTrailMs = 10000;

    QString List;
    int TrailMs = DefaultTrailMs;

    // The options of `vistrel --swarm`.
    static const std::vector<TOption<TSwarmOptions>>& Options();
};
