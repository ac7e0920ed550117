#include "timeline/TStaticTexts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {
constexpr std::size_t Kept = 8;
} // namespace

void TStaticTexts::Draw(QPainter& canvas, const QRect& box, int flags, const QString& text)
{
    const TEntry& entry = Find(canvas, box, flags, text);
    const bool clip = !(flags & Qt::TextDontClip);
    if (clip) {
        canvas.save();
        canvas.setClipRect(box, Qt::IntersectClip);
    }
    canvas.drawStaticText(QPointF(box.topLeft()) + entry.Offset, entry.Laid);
    if (clip)
        canvas.restore();
}

const TStaticTexts::TEntry& TStaticTexts::Find(const QPainter& canvas, const QRect& box, int flags,
                                               const QString& text)
{
    const QFont& font = canvas.font();
    // A line on the left of its box starts there however wide the box is, so a
    // box that follows the view keeps its text's layout.
    const bool onTheLeft = (flags & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                           ((flags & Qt::AlignAbsolute) || canvas.layoutDirection() == Qt::LeftToRight);
    const QSize size(onTheLeft ? 0 : box.width(), box.height());
    const auto same = [&](const TEntry& entry) {
        return entry.Flags == flags && entry.Box == size && entry.Text == text && entry.Font == font;
    };
    auto found = std::find_if(FEntries.begin(), FEntries.end(), same);
    if (found == FEntries.end()) {
        if (FEntries.size() == Kept)
            FEntries.pop_back();
        TEntry entry{text, font, size, flags, QStaticText(text), {}};
        entry.Laid.setTextFormat(Qt::PlainText);
        entry.Laid.setPerformanceHint(QStaticText::AggressiveCaching);
        entry.Laid.prepare(QTransform(), font);
        // Where drawText's own layout of the line puts it in the box.
        entry.Offset = QFontMetricsF(font, canvas.device())
                           .boundingRect(QRectF(QPointF(0, 0), QSizeF(box.size())), flags, text)
                           .topLeft();
        FEntries.insert(FEntries.begin(), std::move(entry));
        return FEntries.front();
    }
    std::rotate(FEntries.begin(), found, found + 1);
    return FEntries.front();
}
