#pragma once

#include "timeline/TRulerGeometry.h"
#include "timeline/TRulerPaintState.h"

#include <QImage>
#include <optional>

class QPainter;
class TStaticTexts;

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

    // The strip, Width + 2 * TimeWidth wide and Height high, in two layers. The
    // base (scale, bands, bar outlines) changes only every two seconds of
    // playback, so a ruler may keep it while SameBase holds; the texts and the
    // range go over it at every paint, onto a canvas in strip coordinates where
    // the base has just been drawn.
    QImage PaintBase() const;
    void PaintOver(QPainter& canvas, TRects& rects, TStaticTexts& texts) const;
    static bool SameBase(const TRulerPaintState& a, const TRulerPaintState& b);
    // The marker in client coordinates.
    void PaintMarker(QPainter& canvas) const;

private:
    void DrawScale(QPainter& canvas, const QImage& strip) const;
    void DrawBands(QPainter& canvas, int stripWidth) const;
    TStripRect EyedatBar() const;
    TStripRect AviBar() const;
    void DrawEyedatText(QPainter& canvas, TStaticTexts& texts) const;
    void DrawInvalidSpans(QPainter& canvas) const;
    void DrawAviText(QPainter& canvas, TStaticTexts& texts) const;
    void DrawRange(QPainter& canvas, TRects& rects) const;
    void DrawHandle(QPainter& canvas, int x, int height, const QColor& color) const;

    const TRulerPaintState FState;
};
