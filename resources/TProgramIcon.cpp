/*
 * Draws the program icon with QPainter on a 32-unit design grid scaled to the requested size, so
 * one drawing serves every size; Icon collects seven sizes of it into one QIcon.
 */
#include "resources/TProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

QImage TProgramIcon::Image(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 32 lets each coordinate below be written for a 32 x 32 tile: at size 16
    // one unit is half a pixel.
    p.scale(size / 32.0, size / 32.0);

    // Rounded tile, then an eye whose pupil is the current point of a gaze trail.
    p.setPen(QPen(QColor(20, 52, 120), 1));
    p.setBrush(QColor(44, 96, 190));
    // The half-unit inset keeps the one-unit pen's stroke inside the tile rather than half of it
    // falling off the edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    QPainterPath eye;
    eye.moveTo(3, 16);
    eye.quadTo(16, 3, 29, 16);
    eye.quadTo(16, 29, 3, 16);
    p.setPen(QPen(QColor(20, 40, 80), 1.2));
    p.setBrush(QColor(250, 250, 246));
    p.drawPath(eye);

    p.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6, 22), QPointF(10, 19), QPointF(9, 25), QPointF(15, 21), QPointF(18, 16)}));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    // Drawn last, the pupil sits on the trail's final point (18, 16) and covers its end.
    p.drawEllipse(QPointF(18, 16), 4.5, 4.5);
    return image;
}

QIcon TProgramIcon::Icon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(Image(size)));
    return icon;
}
