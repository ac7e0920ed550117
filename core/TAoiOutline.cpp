#include "core/TAoiOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {
constexpr int BoxHandles = 8;

constexpr std::array<const char*, 3> ShapeNames = {"rectangle", "ellipse", "polygon"};

// Exact at both ends: f = 0 gives `a` and f = 1 gives `b`, bit for bit.
QPointF Lerp(QPointF a, QPointF b, double f)
{
    return QPointF((1.0 - f) * a.x() + f * b.x(), (1.0 - f) * a.y() + f * b.y());
}

bool OnSegment(QPointF a, QPointF b, QPointF p)
{
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    return cross == 0.0 && std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) &&
           std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// A box's corners as points: top left, then bottom right.
std::vector<QPointF> Corners(const QRectF& box)
{
    return {box.topLeft(), box.bottomRight()};
}
} // namespace

TAoiOutline::TAoiOutline(TAoiShape shape, std::vector<QPointF> points) : FShape(shape), FPoints(std::move(points))
{
    if (!PointsFit(shape, FPoints.size())) {
        const QString needs = shape == TAoiShape::Polygon ? QStringLiteral("a polygon has at least 3 points")
                              : shape == TAoiShape::Ellipse ? QStringLiteral("an ellipse has 2 points")
                                                            : QStringLiteral("a rectangle has 2 points");
        throw std::runtime_error(QStringLiteral("%1, not %2").arg(needs).arg(FPoints.size()).toStdString());
    }
    for (const QPointF& p : FPoints)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            throw std::runtime_error("a point is not a finite number");
}

QString TAoiOutline::ShapeName(TAoiShape shape)
{
    return QString::fromLatin1(ShapeNames[size_t(shape)]);
}

std::optional<TAoiShape> TAoiOutline::ShapeNamed(const QString& name)
{
    for (size_t i = 0; i < ShapeNames.size(); ++i)
        if (name == QLatin1String(ShapeNames[i]))
            return TAoiShape(i);
    return std::nullopt;
}

bool TAoiOutline::PointsFit(TAoiShape shape, size_t count)
{
    return shape == TAoiShape::Polygon ? count >= 3 : count == 2;
}

QRectF TAoiOutline::Bounds() const
{
    if (FPoints.empty())
        return {};
    double left = FPoints[0].x(), right = left, top = FPoints[0].y(), bottom = top;
    for (const QPointF& p : FPoints) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool TAoiOutline::Contains(QPointF point) const
{
    switch (FShape) {
    case TAoiShape::Rectangle:
        return BoxContains(point);
    case TAoiShape::Ellipse:
        return EllipseContains(point);
    case TAoiShape::Polygon:
        return PolygonContains(point);
    }
    return false;
}

bool TAoiOutline::BoxContains(QPointF point) const
{
    const QRectF box = Bounds();
    return box.left() <= point.x() && point.x() <= box.right() && box.top() <= point.y() && point.y() <= box.bottom();
}

// Compared without division, so the four ends of the axes are inside exactly
// and a box of no width or height holds the line it is.
bool TAoiOutline::EllipseContains(QPointF point) const
{
    if (!BoxContains(point))
        return false;
    const QRectF box = Bounds();
    const double a = box.width() / 2, b = box.height() / 2;
    const double dx = point.x() - box.center().x(), dy = point.y() - box.center().y();
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

// Edges first, so that a point on one is inside whichever way the crossing
// count would have it.
bool TAoiOutline::PolygonContains(QPointF point) const
{
    bool inside = false;
    for (size_t i = 0, j = FPoints.size() - 1; i < FPoints.size(); j = i++) {
        const QPointF a = FPoints[j], b = FPoints[i];
        if (OnSegment(a, b, point))
            return true;
        if ((a.y() > point.y()) != (b.y() > point.y())) {
            const double x = a.x() + (point.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (point.x() < x)
                inside = !inside;
        }
    }
    return inside;
}

TAoiOutline TAoiOutline::Translated(QPointF by) const
{
    TAoiOutline moved = *this;
    for (QPointF& p : moved.FPoints)
        p += by;
    return moved;
}

void TAoiOutline::SetBetween(const TAoiOutline& from, const TAoiOutline& to, double f)
{
    FShape = from.FShape;
    if (FShape == TAoiShape::Polygon) {
        FPoints.resize(from.FPoints.size());
        for (size_t i = 0; i < FPoints.size(); ++i)
            FPoints[i] = Lerp(from.FPoints[i], to.FPoints[i], f);
        return;
    }
    const QRectF a = from.Bounds(), b = to.Bounds();
    FPoints.resize(2);
    FPoints[0] = Lerp(a.topLeft(), b.topLeft(), f);
    FPoints[1] = Lerp(a.bottomRight(), b.bottomRight(), f);
}

void TAoiOutline::CheckHandle(int handle) const
{
    if (handle < 0 || handle >= HandleCount())
        throw std::out_of_range("no such handle");
}

int TAoiOutline::HandleCount() const
{
    return FShape == TAoiShape::Polygon ? int(FPoints.size()) : BoxHandles;
}

QPointF TAoiOutline::Handle(int handle) const
{
    CheckHandle(handle);
    if (FShape == TAoiShape::Polygon)
        return FPoints[size_t(handle)];
    const QRectF box = Bounds();
    const double xs[BoxHandles] = {box.left(),  box.center().x(), box.right(), box.right(),
                                   box.right(), box.center().x(), box.left(),  box.left()};
    const double ys[BoxHandles] = {box.top(),    box.top(),    box.top(),    box.center().y(),
                                   box.bottom(), box.bottom(), box.bottom(), box.center().y()};
    return QPointF(xs[handle], ys[handle]);
}

TAoiOutline TAoiOutline::WithHandleAt(int handle, QPointF to) const
{
    CheckHandle(handle);
    TAoiOutline moved = *this;
    if (FShape == TAoiShape::Polygon) {
        moved.FPoints[size_t(handle)] = to;
        return moved;
    }
    // A side's handle moves only that side; a corner's moves both of its sides.
    QRectF box = Bounds();
    if (handle == 0 || handle == 6 || handle == 7)
        box.setLeft(to.x());
    if (handle >= 2 && handle <= 4)
        box.setRight(to.x());
    if (handle <= 2)
        box.setTop(to.y());
    if (handle >= 4 && handle <= 6)
        box.setBottom(to.y());
    moved.FPoints = Corners(box.normalized());
    return moved;
}
