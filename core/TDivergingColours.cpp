/*
 * Builds the palette once, on first use: three sRGB anchor colours go into CIE L*a*b* against the
 * D65 white, are blended linearly there level by level, and come back to sRGB. At() reads the
 * cached table with the level clamped; AtFraction() maps -1..1 onto the levels.
 */
#include "core/TDivergingColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TLab
{
    double L, a, b;
};

// The white point of sRGB (D65), in XYZ.
constexpr double WhiteX = 0.95047, WhiteY = 1.0, WhiteZ = 1.08883;

// sRGB decoding of one 8-bit channel: a linear piece below 0.04045, the 2.4 power curve above.
double ToLinear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int FromLinear(double c)
{
    // Blended Lab colours can fall outside sRGB; clamping keeps every channel within 0..255.
    c = std::clamp(c, 0.0, 1.0);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return int(std::lround(v * 255.0));
}

double LabF(double t)
{
    // The CIE L*a*b* companding function: a cube root above (6/29)^3, and a linear piece below it
    // so the slope stays finite near black.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double LabFInverse(double f)
{
    return f * f * f > 216.0 / 24389.0 ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0;
}

TLab ToLab(int red, int green, int blue)
{
    const double r = ToLinear(red), g = ToLinear(green), b = ToLinear(blue);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / WhiteX;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / WhiteY;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / WhiteZ;
    return {116.0 * LabF(y) - 16.0, 500.0 * (LabF(x) - LabF(y)), 200.0 * (LabF(y) - LabF(z))};
}

QRgb FromLab(const TLab& lab)
{
    const double fy = (lab.L + 16.0) / 116.0;
    const double x = WhiteX * LabFInverse(fy + lab.a / 500.0);
    const double y = WhiteY * LabFInverse(fy);
    const double z = WhiteZ * LabFInverse(fy - lab.b / 200.0);
    return qRgb(FromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
                FromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
                FromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z));
}

TLab Between(const TLab& from, const TLab& to, double t)
{
    return {from.L + (to.L - from.L) * t, from.a + (to.a - from.a) * t, from.b + (to.b - from.b) * t};
}

std::array<QRgb, TDivergingColours::Levels> MakeTable()
{
    const TLab blue = ToLab(59, 76, 192);
    const TLab grey = ToLab(235, 235, 235);
    const TLab red = ToLab(180, 4, 38);
    std::array<QRgb, TDivergingColours::Levels> table{};
    constexpr int middle = TDivergingColours::Middle;
    for (int level = 0; level < TDivergingColours::Levels; ++level) {
        // With Middle 128, level 0 is blue, level 64 lies halfway from blue to grey, level 128 is
        // exactly grey, and level 256 is red.
        const TLab lab = level <= middle ? Between(blue, grey, double(level) / middle)
                                         : Between(grey, red, double(level - middle) / middle);
        table[size_t(level)] = FromLab(lab);
    }
    return table;
}

} // namespace

QRgb TDivergingColours::At(int level)
{
    // A function-local static, so the table is built once, on the first call.
    static const std::array<QRgb, Levels> table = MakeTable();
    return table[size_t(std::clamp(level, 0, Levels - 1))];
}

QRgb TDivergingColours::AtFraction(double fraction)
{
    // Example: fraction 0.5 gives 128 + round(64) = 192, three quarters up the table; fractions
    // beyond ±1 clamp to the ends.
    return At(Middle + int(std::lround(std::clamp(fraction, -1.0, 1.0) * Middle)));
}
