#include "resources/TScrollGlyphs.h"

#include <cstdlib>

namespace {
constexpr int kWidth = 6;
constexpr int kTriangleHeight = 9;
constexpr int kGap = 1;

// One black triangle with its point at the middle row; column 0 (pointing left) or
// column 5 (pointing right) stays empty, as in the other glyphs of the tool bar.
void DrawTriangle(QImage& image, int top, bool pointsLeft)
{
    const int middle = kTriangleHeight / 2;
    for (int row = 0; row < kTriangleHeight; ++row) {
        const int reach = kWidth - 1 - std::abs(row - middle);
        for (int i = 0; i < reach; ++i) {
            const int column = pointsLeft ? kWidth - 1 - i : i;
            image.setPixel(column, top + row, qRgba(0, 0, 0, 255));
        }
    }
}

QImage Glyph(int triangles, bool pointsLeft)
{
    QImage image(kWidth, triangles * kTriangleHeight + (triangles - 1) * kGap, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int i = 0; i < triangles; ++i)
        DrawTriangle(image, i * (kTriangleHeight + kGap), pointsLeft);
    return image;
}
} // namespace

QImage TScrollGlyphs::Glyph(const QString& name)
{
    if (name == QLatin1String("SCRL_LEFT"))
        return ::Glyph(1, true);
    if (name == QLatin1String("SCRL_LEFTMORE"))
        return ::Glyph(2, true);
    if (name == QLatin1String("SCRL_RIGHT"))
        return ::Glyph(1, false);
    if (name == QLatin1String("SCRL_RIGHTMORE"))
        return ::Glyph(2, false);
    return {};
}
