/*
 * Maps times in milliseconds to pixel columns for one current time, at TimeWidth pixels per 2000
 * ms; the constructor fixes the anchor and shift that StripX, SeekTime and DraggedStart all build
 * on.
 */
#include "timeline/TRulerGeometry.h"

#include "core/TPlaybackClock.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
int32_t HeldInRange(int64_t value)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

// Half to even, held within the 32-bit range.
int32_t Round(double value)
{
    return HeldInRange(std::llrint(value));
}
} // namespace

bool TStripRect::ContainsInclusive(int32_t x, int32_t y) const
{
    return x >= Left && x <= Right && y >= Top && y <= Bottom;
}

TRulerGeometry::TRulerGeometry(int32_t currentTime, int32_t timeWidth, int32_t buttonWidth, int32_t fontSize)
    : FCurrentTime(currentTime), FTimeWidth(timeWidth), FButtonWidth(buttonWidth), FFontSize(fontSize),
      FAnchor(currentTime / 2000 * 2000), FShift(Round((currentTime % 2000 + 2000) * Scale()))
{
}

double TRulerGeometry::Scale() const
{
    return FTimeWidth / 2000.0;
}

int32_t TRulerGeometry::StripX(int32_t time) const
{
    const double before = static_cast<double>(static_cast<int64_t>(FAnchor) - time);
    return Round(1.5 * FTimeWidth - before * Scale()) + FButtonWidth;
}

int32_t TRulerGeometry::Pixels(int32_t length) const
{
    return Round(length * Scale());
}

int32_t TRulerGeometry::SeekTime(int32_t screenX) const
{
    // With ButtonWidth 16 and TimeWidth 80, a click at the marker's x of 56 gives an offset of
    // 1000 and so seeks the current time itself.
    const int32_t offset = Round((screenX - FButtonWidth) * 2000.0 / FTimeWidth);
    return TPlaybackClock::AddTime(FCurrentTime, static_cast<int64_t>(offset) - 1000);
}

int32_t TRulerGeometry::DraggedStart(int32_t start, int32_t screenLeft, int32_t hit, int32_t screenX) const
{
    const double pixels = static_cast<double>(static_cast<int64_t>(screenLeft) + hit - screenX);
    return Round(start - pixels / Scale());
}
