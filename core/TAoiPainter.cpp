#include "core/TAoiPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {
// Black on light colours, white on dark ones.
QColor TextColour(const QColor& background)
{
    return qGray(background.rgb()) >= 128 ? Qt::black : Qt::white;
}

// A font named outright, without smoothing, so that a window and an export
// without one draw the labels alike.
QFont LabelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
} // namespace

QPainterPath TAoiPainter::Path(const TAoiOutline& outline)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const QRectF box = outline.Bounds();
    switch (outline.Shape()) {
    case TAoiShape::Rectangle:
        path.addRect(box);
        break;
    case TAoiShape::Ellipse:
        path.addEllipse(box);
        break;
    case TAoiShape::Polygon:
        path.addPolygon(QPolygonF(QList<QPointF>(outline.Points().begin(), outline.Points().end())));
        path.closeSubpath();
        break;
    }
    return path;
}

void TAoiPainter::Draw(QImage& picture, const TAoiSet& set, double timeMs)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(LabelFont());
    for (const TAoi& aoi : set.Aois()) {
        if (!aoi.ActiveAt(timeMs))
            continue;
        const TAoiOutline outline = aoi.OutlineAt(timeMs);
        QColor fill = aoi.Color();
        fill.setAlpha(FillAlpha);
        painter.setBrush(fill);
        painter.setPen(QPen(aoi.Color(), OutlineWidth));
        painter.drawPath(Path(outline));
        DrawLabel(painter, aoi, outline.Bounds());
    }
}

// At the box's top left corner, moved into the picture when the area reaches
// past its edge, so that every area drawn is named.
void TAoiPainter::DrawLabel(QPainter& painter, const TAoi& aoi, const QRectF& bounds)
{
    const QFontMetrics metrics(painter.font());
    const QSize size(metrics.horizontalAdvance(aoi.Name()) + 4, metrics.height());
    const QPoint corner = bounds.topLeft().toPoint();
    const QRect label(QPoint(std::clamp(corner.x(), 0, std::max(0, painter.device()->width() - size.width())),
                             std::clamp(corner.y(), 0, std::max(0, painter.device()->height() - size.height()))),
                      size);
    painter.fillRect(label, aoi.Color());
    painter.setPen(TextColour(aoi.Color()));
    painter.drawText(label, Qt::AlignCenter, aoi.Name());
}
