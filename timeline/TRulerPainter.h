#pragma once

#include "timeline/TRulerGeometry.h"
#include "timeline/TRulerPaintState.h"

#include <QImage>
#include <optional>

class QPainter;

// Draws a time ruler: the strip (scale, bands, bars, range) off screen, and the
// current-time marker onto the client area.
class TRulerPainter
{
public:
    // Object rectangles in strip coordinates, for those drawn.
    struct TRects
    {
        std::optional<TStripRect> AviRect;
        std::optional<TStripRect> LeftRangeRect;
        std::optional<TStripRect> RightRangeRect;
    };

    explicit TRulerPainter(const TRulerPaintState& state);

    // The strip, Width + 2 * TimeWidth wide and Height high.
    QImage PaintStrip(TRects& rects) const;
    // The marker in client coordinates.
    void PaintMarker(QPainter& canvas) const;

private:
    void DrawScale(QPainter& canvas, const QImage& strip) const;
    void DrawBands(QPainter& canvas, int stripWidth) const;
    void DrawEyedatBar(QPainter& canvas) const;
    TStripRect DrawAviBar(QPainter& canvas) const;
    void DrawRange(QPainter& canvas, QImage& strip, TRects& rects) const;
    void DrawHandle(QPainter& canvas, int x, int height, const QColor& color) const;

    const TRulerPaintState FState;
};
