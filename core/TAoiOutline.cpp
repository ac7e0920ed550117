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

bool RectangleContains(const QRectF& box, QPointF point)
{
    return box.left() <= point.x() && point.x() <= box.right() && box.top() <= point.y() && point.y() <= box.bottom();
}

// Compared without division, so the four ends of the axes are inside exactly
// and a box of no width or height holds the line it is.
bool EllipseContains(const QRectF& box, QPointF point)
{
    if (!RectangleContains(box, point))
        return false;
    const double a = box.width() / 2, b = box.height() / 2;
    const double dx = point.x() - box.center().x(), dy = point.y() - box.center().y();
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

// A hair wider, so that rounding never hides an edge passing at the border.
QRectF Widened(const QRectF& box)
{
    constexpr double Hair = 1e-7;
    return box.adjusted(-Hair, -Hair, Hair, Hair);
}

bool RectangleEdgeMeets(const QRectF& r, const QRectF& box)
{
    const bool within =
        r.left() < box.left() && box.right() < r.right() && r.top() < box.top() && box.bottom() < r.bottom();
    return TAoiOutline::BoxesMeet(r, box) && !within;
}

// In units of the half axes the ellipse is the unit circle: the box is inside
// when its corners are, and misses it when its point nearest the centre does.
bool EllipseEdgeMeets(const QRectF& r, const QRectF& box)
{
    const double a = r.width() / 2, b = r.height() / 2;
    if (a <= 0 || b <= 0)
        return TAoiOutline::BoxesMeet(r, box);
    const QPointF c = r.center();
    const double toU = 1 / a, toV = 1 / b;
    const auto reach = [&](double x, double y) {
        const double u = (x - c.x()) * toU, v = (y - c.y()) * toV;
        return u * u + v * v;
    };
    constexpr double Margin = 1e-9;
    if (std::max({reach(box.left(), box.top()), reach(box.right(), box.top()), reach(box.left(), box.bottom()),
                  reach(box.right(), box.bottom())}) < 1 - Margin)
        return false;
    return reach(std::clamp(c.x(), box.left(), box.right()), std::clamp(c.y(), box.top(), box.bottom())) <= 1 + Margin;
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

bool TAoiOutline::EdgeMeets(const QRectF& box) const
{
    return FShape == TAoiShape::Polygon ? PolygonEdgeMeets(Widened(box)) : EdgeMeets(FShape, Bounds(), box);
}

bool TAoiOutline::EdgeMeets(TAoiShape shape, const QRectF& bounds, const QRectF& box)
{
    return shape == TAoiShape::Ellipse ? EllipseEdgeMeets(bounds, Widened(box))
                                       : RectangleEdgeMeets(bounds, Widened(box));
}

// An edge misses the box when their boxes do not meet or the box's corners
// all lie on one side of the edge's line.
bool TAoiOutline::PolygonEdgeMeets(const QRectF& box) const
{
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    for (size_t i = 0, j = FPoints.size() - 1; i < FPoints.size(); j = i++) {
        const QPointF a = FPoints[j], b = FPoints[i];
        if (!BoxesMeet(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                              QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                       box))
            continue;
        int above = 0, below = 0;
        for (const QPointF& corner : corners) {
            const double cross = (b.x() - a.x()) * (corner.y() - a.y()) - (b.y() - a.y()) * (corner.x() - a.x());
            above += cross > 0;
            below += cross < 0;
        }
        if (above < 4 && below < 4)
            return true;
    }
    return false;
}

QPointF TAoiOutline::Drift(const TAoiOutline& other) const
{
    double x = 0, y = 0;
    for (size_t i = 0; i < FPoints.size(); ++i) {
        x = std::max(x, std::abs(FPoints[i].x() - other.FPoints[i].x()));
        y = std::max(y, std::abs(FPoints[i].y() - other.FPoints[i].y()));
    }
    return QPointF(x, y);
}

bool TAoiOutline::Contains(QPointF point) const
{
    return FShape == TAoiShape::Polygon ? PolygonContains(point) : Contains(FShape, Bounds(), point);
}

bool TAoiOutline::Contains(TAoiShape shape, const QRectF& bounds, QPointF point)
{
    return shape == TAoiShape::Ellipse ? EllipseContains(bounds, point) : RectangleContains(bounds, point);
}

// Edges first, so that a point on one is inside whichever way the crossing
// count would have it. Only edges level with the point can hold it or cross
// its ray to the right, which lies on the left of an edge going down the
// picture and on the right of one going up.
bool TAoiOutline::PolygonContains(QPointF point) const
{
    bool inside = false;
    for (size_t i = 0, j = FPoints.size() - 1; i < FPoints.size(); j = i++) {
        const QPointF a = FPoints[j], b = FPoints[i];
        if (point.y() < std::min(a.y(), b.y()) || point.y() > std::max(a.y(), b.y()))
            continue;
        const double cross = (b.x() - a.x()) * (point.y() - a.y()) - (b.y() - a.y()) * (point.x() - a.x());
        if (cross == 0.0 && std::min(a.x(), b.x()) <= point.x() && point.x() <= std::max(a.x(), b.x()))
            return true;
        if ((a.y() > point.y()) != (b.y() > point.y()) && (cross > 0) == (b.y() > a.y()))
            inside = !inside;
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

std::optional<int> TAoiOutline::HandleNear(QPointF point, double reach) const
{
    std::optional<int> nearest;
    double best = reach;
    for (int handle = 0; handle < HandleCount(); ++handle) {
        const double distance = std::hypot(Handle(handle).x() - point.x(), Handle(handle).y() - point.y());
        if (distance <= best) {
            best = distance;
            nearest = handle;
        }
    }
    return nearest;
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
