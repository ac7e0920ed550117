#pragma once

#include "core/TBackgroundKind.h"

#include <QSize>
#include <QString>

#include <optional>

// What one heat map without a window asks for.
struct THeatMapOptions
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
    std::optional<int> At;          // milliseconds into the video whose frame is the background
    std::optional<double> Sigma;    // pixels; none: a thirtieth of the player width
    bool Samples = false;           // each valid sample instead of each fixation
    std::optional<int> Dispersion;  // the fixation limits; none: the settings file's
    std::optional<int> MinDuration; // milliseconds
};
