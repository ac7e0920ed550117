/*
 * Gives each participant index a colour: a fixed table for the first twenty, then generated hues.
 */
#include "core/TSwarmColours.h"

#include <array>
#include <cmath>

namespace {
constexpr std::array<QRgb, TSwarmColours::Picked> PickedColours{
    0xe6194b, 0x3cb44b, 0xffe119, 0x4363d8, 0xf58231, 0x911eb4, 0x42d4f4, 0xf032e6, 0xbfef45, 0xfabed4,
    0x469990, 0xdcbeff, 0x9a6324, 0xfffac8, 0x800000, 0xaaffc3, 0x808000, 0xffd8b1, 0x000075, 0x000000,
};
constexpr double GoldenAngle = 137.50776405003785; // degrees
} // namespace

QColor TSwarmColours::Of(int index)
{
    if (index < Picked)
        return QColor::fromRgb(PickedColours[size_t(index)]);
    const int further = index - Picked;
    // Index 21 gives further 1, hue 137 (truncated) and value 170; index 22 gives hue 275 and
    // value 255.
    const double hue = std::fmod(further * GoldenAngle, 360.0);
    return QColor::fromHsv(int(hue), 200, further % 2 == 0 ? 255 : 170);
}
