#pragma once

#include <QImage>
#include <QPoint>

// 1-pixel lines as the platform draws them, written straight into the pixels of
// a 32-bit picture, which keeps a trail of an hour's samples cheap.
class TThinLine
{
public:
    // The line from a to b without its last pixel; what lies outside the picture is left out.
    static void Draw(QImage& image, QPoint a, QPoint b, QRgb colour);
};
