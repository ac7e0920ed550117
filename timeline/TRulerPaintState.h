#pragma once

#include "core/TPlaybackController.h"
#include "timeline/TRulerGeometry.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

// What a time ruler looks like at one moment: everything its painter draws from.
// Width and Height are the ruler's outer size; times and lengths are milliseconds,
// from the eye data's start.
struct TRulerPaintState
{
    int32_t Width = 0;
    int32_t Height = 0;
    QFont Font;
    bool Enabled = false;
    TRulerGeometry Geometry;
    int32_t TimeWidth = 0;
    int32_t ButtonWidth = 0;
    int32_t FontSize = 0;

    int32_t EDTLength = 0;
    QString EyedatFilename;
    // Where the eye data has no pupil: a strip along the bottom of its bar.
    std::vector<TPlaybackController::TTimeSpan> InvalidSpans;
    bool AviEnabled = false;
    int32_t AviStart = 0;
    int32_t AviLength = 0;
    QString AviFilename;
    bool ShowRange = false;
    int32_t RangeStart = 0;
    int32_t RangeEnd = 0;

    QColor Background1;
    QColor Background2;
    QColor DisabledBackground;
    QColor TimelineText;
    QColor RulerLines;
    QColor EyedatBackground;
    QColor EyedatText;
    QColor EyedatBorders;
    QColor EyedatInvalid;
    QColor AviBackground;
    QColor AviText;
    QColor AviBorders;
    QColor RangeSelect;
    QColor RangeSelectLeft;
    QColor RangeSelectRight;
    QColor CurrentArrow;

    bool operator==(const TRulerPaintState&) const = default;
};
