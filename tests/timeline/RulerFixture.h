#pragma once

#include "timeline/TTimeRuler.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <gtest/gtest.h>

// Receives the ruler's signals, so that a handler can ask who raised one.
class TRulerListener : public QObject
{
public:
    using QObject::sender;
};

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
    TRulerListener Listener;
    int Changes = 0;
    int AviMoves = 0;
    int AviChanges = 0;
    int RangeChanges = 0;
};
