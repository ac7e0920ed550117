#pragma once

#include <QRgb>

// The viridis colour map (public domain): perceptually uniform from dark blue
// at level 0 to yellow at the top, and as readable in grey or to colour-blind
// eyes.
class TViridis
{
public:
    static constexpr int Levels = 256;

    // Opaque colour of `level`, kept within 0 .. Levels - 1.
    static QRgb At(int level);
    // The colour of `fraction` of the scale, 0.0 .. 1.0.
    static QRgb AtFraction(double fraction);
};
