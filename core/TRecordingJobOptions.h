#pragma once

#include "core/TRecordingParameters.h"

#include <QString>

// What every job without a window names: the file it writes, the recording
// with its background and sizes, and the span of it to use.
struct TRecordingJobOptions
{
    QString Output;
    TRecordingParameters Recording;
    bool SelectedRange = false;
    int RangeStart = 0; // milliseconds
    int RangeEnd = 0;
};
