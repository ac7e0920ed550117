#pragma once

#include <QRgb>

// A diverging colour map for values either side of zero: blue below, red
// above, both fading to a light grey at zero. Each half runs evenly in
// lightness (the colours are blended in CIE L*a*b*), so equal steps of the
// value look like equal steps of colour, and the two sides read apart in grey
// or to colour-blind eyes by their hue and lightness together.
class TDivergingColours
{
public:
    // Odd, so that zero has a level of its own, Middle.
    static constexpr int Levels = 257;
    static constexpr int Middle = Levels / 2;

    // Opaque colour of `level`, kept within 0 .. Levels - 1: blue at 0, red at the top.
    static QRgb At(int level);
    // The colour of `fraction` of the scale, -1.0 (blue) .. 0.0 (grey) .. 1.0 (red).
    static QRgb AtFraction(double fraction);
};
