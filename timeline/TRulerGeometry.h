#pragma once

#include <cstdint>

// A rectangle as left, top, right, bottom: drawn with right and bottom exclusive,
// hit-tested with every edge inside.
struct TStripRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool ContainsInclusive(int32_t x, int32_t y) const;
};

// Where the ruler puts times, for one current time. Strip x is the x on the off-screen
// strip; screen x is the x in the ruler's client area (strip x - Shift()). Times that
// would leave the 32-bit range are held at its ends.
class TRulerGeometry
{
public:
    TRulerGeometry(int32_t currentTime, int32_t timeWidth, int32_t buttonWidth, int32_t fontSize);

    // trunc(current / 2000) * 2000: the time of the strip's cell 0.
    int32_t Anchor() const { return FAnchor; }
    // How far the strip is drawn left of the client area.
    int32_t Shift() const { return FShift; }
    int32_t StripX(int32_t time) const;
    // Round(length * pixels per ms).
    int32_t Pixels(int32_t length) const;
    int32_t MarkerX() const { return FButtonWidth + FTimeWidth / 2; }
    // Strip x of the first client column right of the left scroll buttons.
    int32_t VisibleLeft() const { return FShift + FButtonWidth; }

    // The time under screen x, as a click on the scale sets it.
    int32_t SeekTime(int32_t screenX) const;
    // The new start of a dragged object whose start lies at `start`, whose grab point was
    // `hit` pixels right of `screenLeft`, with the pointer now at screenX.
    int32_t DraggedStart(int32_t start, int32_t screenLeft, int32_t hit, int32_t screenX) const;

    int32_t ScaleBottom() const { return FFontSize + 14; }
    int32_t EyedatTop() const { return FFontSize + 14; }
    int32_t EyedatBottom() const { return 3 * FFontSize + 15; }
    int32_t AviTop() const { return 3 * FFontSize + 16; }
    int32_t AviBottom() const { return 6 * FFontSize + 9; }

    bool operator==(const TRulerGeometry&) const = default;

private:
    double Scale() const;

    int32_t FCurrentTime;
    int32_t FTimeWidth;
    int32_t FButtonWidth;
    int32_t FFontSize;
    int32_t FAnchor;
    int32_t FShift;
};
