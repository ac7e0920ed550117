#pragma once

#include "core/TPlaybackController.h"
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
// bands 24-45 and 46-69) over a playback of its own, counting the events of both.
// Positions are client coordinates.
class RulerFixture : public ::testing::Test
{
protected:
    static constexpr int kMarkerX = 56;
    static constexpr int kWidth = 640;

    RulerFixture();

    // A recording of this length, with a video of `videoLength` when it is not 0,
    // shown from its start.
    void Load(int length, int videoLength = 0);
    QPoint At(int x, int y) const;
    // Paints the ruler as it stands, which also records its object rectangles.
    QImage Render();
    QRgb Pixel(const QImage& image, int x, int y) const;

    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton);
    void Press(int x, int y);
    void Move(int x, int y);
    void Release(int x, int y);

    TPlaybackController Playback;
    TTimeRuler Ruler{Playback};
    TRulerListener Listener;
    int Changes = 0;
    int AviMoves = 0;
    int AviChanges = 0;
    int RangeChanges = 0;
};
