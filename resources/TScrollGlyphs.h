#pragma once

#include <QImage>
#include <QString>

// The time ruler's scroll-button glyphs: black triangles on a transparent ground.
// "SCRL_LEFT" and "SCRL_RIGHT" are one triangle (6 x 9), "SCRL_LEFTMORE" and
// "SCRL_RIGHTMORE" two of them one above the other with a one-pixel gap (6 x 19).
class TScrollGlyphs
{
public:
    // A null image for any other name.
    static QImage Glyph(const QString& name);
};
