#pragma once

#include "core/TRecordingJobOptions.h"

#include <QString>

#include <optional>

// What one export without a window asks for.
struct TExportOptions : TRecordingJobOptions
{
    std::optional<int> FrameRate; // none: the settings file's
    QString Codec;                // empty: no compression
    int Quality = 8000;
    bool Timecode = false;  // the time and sample number drawn into each frame
    bool Fixations = false; // the scan path drawn over the trail
};
