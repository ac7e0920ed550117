#pragma once

#include "timeline/TTimeRuler.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

// A shown ruler 640 pixels wide with the constructor's defaults (10-point font:
// bands 24-45 and 46-69), counting its events. Positions are client coordinates.
class RulerFixture : public ::testing::Test
{
protected:
    static constexpr int kMarkerX = 56;
    static constexpr int kWidth = 640;

    RulerFixture();

    QPoint At(int x, int y) const;
    // Paints the ruler as it stands, which also records its object rectangles.
    QImage Render();
    QRgb Pixel(const QImage& image, int x, int y) const;

    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton);
    void Press(int x, int y);
    void Move(int x, int y);
    void Release(int x, int y);

    TTimeRuler Ruler;
    int Changes = 0;
    int AviMoves = 0;
    int AviChanges = 0;
};
