#pragma once

#include "core/TBackgroundKind.h"

#include <QSize>
#include <QString>

// What every job without a window names: the file it writes, the recording
// with its background and sizes, and the span of it to use.
struct TRecordingJobOptions
{
    QString Output;
    QString Recording;
    TBackgroundKind Background = TBackgroundKind::None;
    QString BackgroundFile;
    QSize EyedatSize{260, 240};
    QSize PlayerSize{640, 480};
    bool SelectedRange = false;
    int RangeStart = 0; // milliseconds
    int RangeEnd = 0;
};
