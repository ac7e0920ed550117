#include "timeline/TRulerPainter.h"

#include "core/TPlaybackClock.h"
#include "core/TTimeText.h"
#include "timeline/TStaticTexts.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {
QRect ToQRect(const TStripRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// A one-pixel frame in `pen` on the rectangle's edge, filled inside with `brush`;
// right and bottom are exclusive.
void Outline(QPainter& canvas, const TStripRect& r, const QColor& pen, const QColor& brush)
{
    canvas.setPen(pen);
    canvas.setBrush(brush);
    canvas.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
}

// A vertical line whose bottom end is exclusive.
void VerticalLine(QPainter& canvas, int x, int top, int bottom)
{
    canvas.drawLine(x, top, x, bottom - 1);
}

// A filled triangle in `color` with its point at (x, tipY) and its base at baseY.
void Triangle(QPainter& canvas, int x, int tipY, int baseY, const QColor& color)
{
    canvas.setPen(color);
    canvas.setBrush(color);
    canvas.drawPolygon(QPolygon({QPoint(x, tipY), QPoint(x - 4, baseY), QPoint(x + 4, baseY)}));
}

QString BarText(const QString& filename, int32_t start, int32_t length)
{
    const int32_t end = static_cast<int32_t>(static_cast<int64_t>(start) + length);
    return QStringLiteral("  ") + filename + QStringLiteral(" from ") + TimeText(start) + QStringLiteral(" to ") +
           TimeText(end);
}

// A bar's text starts at the bar's left edge; while that edge has scrolled out of sight
// but the bar still reaches into view, it starts at the first visible column instead, or
// a long bar would show no text for most of its length.
QRect BarTextRect(const TStripRect& bar, int32_t visibleLeft)
{
    const int32_t left = bar.Left < visibleLeft && visibleLeft < bar.Right ? visibleLeft : bar.Left;
    return ToQRect({left, bar.Top, bar.Right, bar.Bottom});
}

constexpr int InvalidStripHeight = 4;
constexpr int kBarTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
} // namespace

TRulerPainter::TRulerPainter(const TRulerPaintState& state) : FState(state) {}

QImage TRulerPainter::PaintBase() const
{
    const int width = FState.Width + 2 * FState.TimeWidth;
    QImage strip(width, FState.Height, QImage::Format_RGB32);
    QPainter canvas(&strip);
    canvas.setFont(FState.Font);
    DrawScale(canvas, strip);
    DrawBands(canvas, width);
    if (FState.Enabled) {
        Outline(canvas, EyedatBar(), FState.AviBorders, FState.EyedatBackground);
        DrawInvalidSpans(canvas);
        if (FState.AviEnabled)
            Outline(canvas, AviBar(), FState.AviBorders, FState.AviBackground);
    }
    return strip;
}

// The outlines of the bars do not overlap the other bar's text, so the texts may
// go over both.
void TRulerPainter::PaintOver(QPainter& canvas, TRects& rects, TStaticTexts& texts) const
{
    if (!FState.Enabled)
        return;
    canvas.setFont(FState.Font);
    DrawEyedatText(canvas, texts);
    if (FState.AviEnabled) {
        rects.AviRect = AviBar();
        DrawAviText(canvas, texts);
    }
    if (FState.ShowRange)
        DrawRange(canvas, rects);
}

bool TRulerPainter::SameBase(const TRulerPaintState& a, const TRulerPaintState& b)
{
    // The base moves with the scale's anchor, not with the current time within it.
    const auto atAnchor = [](TRulerPaintState state) {
        state.Geometry = TRulerGeometry(state.Geometry.Anchor(), state.TimeWidth, state.ButtonWidth, state.FontSize);
        return state;
    };
    return atAnchor(a) == atAnchor(b);
}

void TRulerPainter::DrawScale(QPainter& canvas, const QImage& strip) const
{
    Outline(canvas, {0, 0, strip.width(), strip.height()}, Qt::black, FState.Background1);
    const int w = FState.TimeWidth;
    const int b = FState.ButtonWidth;
    const int fs = FState.FontSize;
    const int cells = FState.Width / w;
    QFont labelFont = canvas.font();
    for (int k = -1; k <= cells; ++k) {
        const int32_t time = TPlaybackClock::AddTime(FState.Geometry.Anchor(), static_cast<int64_t>(k) * 2000);
        labelFont.setBold(time == 0);
        canvas.setFont(labelFont);
        canvas.setPen(FState.TimelineText);
        const QRect label((k + 1) * w + b, 10, w, fs + 4 - 10);
        canvas.drawText(label, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, TimeText(time));
        canvas.setPen(FState.RulerLines);
        VerticalLine(canvas, (k + 1) * w + b, fs + 12, fs + 14);
        VerticalLine(canvas, (k + 1) * w + w / 2 + b, fs + 10, fs + 14);
    }
}

void TRulerPainter::DrawBands(QPainter& canvas, int stripWidth) const
{
    const QColor bandFill = FState.Enabled ? FState.Background2 : FState.DisabledBackground;
    Outline(canvas, {0, FState.Geometry.EyedatTop(), stripWidth, FState.Geometry.EyedatBottom()}, FState.EyedatBorders,
            bandFill);
    const QColor aviFill = FState.AviEnabled ? bandFill : FState.DisabledBackground;
    Outline(canvas, {0, FState.Geometry.AviTop(), stripWidth, FState.Geometry.AviBottom()}, FState.AviBorders, aviFill);
}

TStripRect TRulerPainter::EyedatBar() const
{
    const int32_t left = FState.Geometry.StripX(0);
    return {left, FState.Geometry.EyedatTop(), left + FState.Geometry.Pixels(FState.EDTLength) + 1,
            FState.Geometry.EyedatBottom()};
}

TStripRect TRulerPainter::AviBar() const
{
    const int32_t left = FState.Geometry.StripX(FState.AviStart);
    return {left, FState.Geometry.AviTop(), left + FState.Geometry.Pixels(FState.AviLength) + 1,
            FState.Geometry.AviBottom()};
}

// Inside the bar's border, along its bottom; a span of any length shows at
// least one pixel wide, so a single lost sample can be found.
void TRulerPainter::DrawInvalidSpans(QPainter& canvas) const
{
    const TStripRect bar = EyedatBar();
    const int bottom = bar.Bottom - 1; // the border's row
    const int top = std::max(bar.Top + 1, bottom - InvalidStripHeight);
    for (const TPlaybackController::TTimeSpan& span : FState.InvalidSpans) {
        const int left = std::max(FState.Geometry.StripX(span.Start), bar.Left + 1);
        const int right = std::min(std::max(FState.Geometry.StripX(span.End), left + 1), bar.Right - 1);
        if (right > left)
            canvas.fillRect(QRect(left, top, right - left, bottom - top), FState.EyedatInvalid);
    }
}

void TRulerPainter::DrawEyedatText(QPainter& canvas, TStaticTexts& texts) const
{
    const TStripRect bar = EyedatBar();
    canvas.save();
    canvas.setClipRect(ToQRect(bar), Qt::IntersectClip);
    canvas.setPen(FState.EyedatText);
    texts.Draw(canvas, BarTextRect(bar, FState.Geometry.VisibleLeft()), kBarTextFlags,
               BarText(FState.EyedatFilename, 0, FState.EDTLength));
    canvas.restore();
}

void TRulerPainter::DrawAviText(QPainter& canvas, TStaticTexts& texts) const
{
    const TStripRect bar = AviBar();
    canvas.setPen(FState.AviText);
    texts.Draw(canvas, BarTextRect(bar, FState.Geometry.VisibleLeft()), kBarTextFlags | Qt::TextDontClip,
               BarText(FState.AviFilename, FState.AviStart, FState.AviLength));
}

void TRulerPainter::DrawRange(QPainter& canvas, TRects& rects) const
{
    const int height = FState.Height;
    const int32_t left = FState.Geometry.StripX(FState.RangeStart);
    const int32_t right = FState.Geometry.StripX(FState.RangeEnd);
    rects.LeftRangeRect = TStripRect{left - 3, 0, left + 4, height};
    rects.RightRangeRect = TStripRect{right - 3, 0, right + 4, height};
    if (right > left) {
        canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        canvas.fillRect(QRect(left, 0, right - left, height), FState.RangeSelect);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    DrawHandle(canvas, left, height, FState.RangeSelectLeft);
    DrawHandle(canvas, right, height, FState.RangeSelectRight);
}

void TRulerPainter::DrawHandle(QPainter& canvas, int x, int height, const QColor& color) const
{
    Triangle(canvas, x, 4, 0, color);
    VerticalLine(canvas, x, 0, height);
}

void TRulerPainter::PaintMarker(QPainter& canvas) const
{
    const int x = FState.Geometry.MarkerX();
    const int height = FState.Height;
    canvas.setPen(FState.CurrentArrow);
    VerticalLine(canvas, x, 0, height);
    Triangle(canvas, x, 4, 0, FState.CurrentArrow);
    Triangle(canvas, x, height - 9, height - 5, FState.CurrentArrow);
}
