#pragma once

#include "core/TBackgroundKind.h"

#include <QSize>
#include <QString>

#include <optional>

// What one export without a window asks for.
struct TExportOptions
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
    std::optional<int> FrameRate; // none: the settings file's
    QString Codec;                // empty: no compression
    int Quality = 8000;
    bool Timecode = false;  // the time and sample number drawn into each frame
    bool Fixations = false; // the scan path drawn over the trail
};
