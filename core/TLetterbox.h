#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// Where a picture shows inside a control without changing its proportions: as
// large as fits, centred, with a plain border filling the rest; and how points
// map between the control and the picture, so that a pointer position names the
// scene point drawn under it at any control size.
class TLetterbox
{
public:
    TLetterbox(QSize picture, QSize control);

    // The picture's place in control pixels; empty when either size is.
    QRect PictureRect() const { return FRect; }
    // Points in continuous coordinates: a pixel's top-left corner is its number.
    QPointF ToPicture(QPointF controlPoint) const;
    QPointF ToControl(QPointF picturePoint) const;
    QRectF ToControl(const QRectF& pictureRect) const;
    // A distance (a drag) from control to picture pixels.
    QPointF ToPictureDistance(QPointF controlDistance) const;
    // The picture pixel shown in a control pixel; none on the border.
    std::optional<QPoint> PixelAt(QPoint controlPixel) const;

private:
    QSize FPicture;
    QRect FRect;
};
