#pragma once

#include "core/TAoiSet.h"

#include <QPainterPath>

class QImage;
class QPainter;

// Draws the areas of interest active at a moment over a composed picture of
// the player's size, whose pixels are the areas' coordinates: each one's shape
// filled with its colour, faint enough to see the scene through, outlined in
// its colour, and its name on a label of its colour at the box's top left.
class TAoiPainter
{
public:
    static constexpr int FillAlpha = 56;
    static constexpr int OutlineWidth = 2;

    static void Draw(QImage& picture, const TAoiSet& set, double timeMs);
    // The shape as drawn, a polygon crossing itself filled where it holds
    // points (odd-even).
    static QPainterPath Path(const TAoiOutline& outline);

private:
    static void DrawLabel(QPainter& painter, const TAoi& aoi, const QRectF& bounds);
};
