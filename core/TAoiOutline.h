#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

enum class TAoiShape { Rectangle, Ellipse, Polygon };

// The shape of an area of interest at one moment, in the picture's pixels.
// A rectangle or an ellipse is given by two opposite corners of its box, a
// polygon by three or more vertices in order. Edges belong to the shape: a
// point on a rectangle's side, on an ellipse's curve or on a polygon's edge
// (exactly, as computed in double precision) is inside. A polygon that crosses
// itself holds the points an odd number of edges away from outside, as it is
// drawn.
class TAoiOutline
{
public:
    TAoiOutline() = default;
    // Throws std::runtime_error saying what is wrong when the points do not
    // suit the shape or one is not a finite number.
    TAoiOutline(TAoiShape shape, std::vector<QPointF> points);

    TAoiShape Shape() const { return FShape; }
    const std::vector<QPointF>& Points() const { return FPoints; }

    // "rectangle", "ellipse" or "polygon", as files and messages name them.
    static QString ShapeName(TAoiShape shape);
    static std::optional<TAoiShape> ShapeNamed(const QString& name);
    // Two points for a rectangle or an ellipse, three or more for a polygon.
    static bool PointsFit(TAoiShape shape, size_t count);
    // The box around the shape, edges included.
    QRectF Bounds() const;
    bool Contains(QPointF point) const;
    // Whether the shape's edge touches the closed `box` anywhere; when it does
    // not, the box lies wholly inside the shape or wholly outside. May say yes
    // for a box that merely comes very close.
    bool EdgeMeets(const QRectF& box) const;
    // The same for a rectangle or an ellipse given by its box alone.
    static bool Contains(TAoiShape shape, const QRectF& bounds, QPointF point);
    static bool EdgeMeets(TAoiShape shape, const QRectF& bounds, const QRectF& box);
    // How far, across and down, the point that moved furthest from its place
    // in `other` moved, point by point.
    QPointF Drift(const TAoiOutline& other) const;
    // Closed boxes: touching is meeting.
    static bool BoxesMeet(const QRectF& a, const QRectF& b)
    {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
    }

    TAoiOutline Translated(QPointF by) const;
    // The shape a fraction `f` of the way from `from` to `to`, each point on
    // the line between its two keyframe places; boxes move corner by corner
    // whichever corners their points name. Reuses this outline's storage.
    void SetBetween(const TAoiOutline& from, const TAoiOutline& to, double f);

    // What a person drags to reshape: a box's four corners and four side
    // middles, clockwise from the top left, or a polygon's vertices.
    int HandleCount() const;
    QPointF Handle(int handle) const;
    // The handle nearest `point` within `reach` pixels, if any.
    std::optional<int> HandleNear(QPointF point, double reach) const;
    // The shape with `handle` dragged to `to`; a box comes back with its top
    // left and bottom right corners, however far the handle went.
    TAoiOutline WithHandleAt(int handle, QPointF to) const;

    bool operator==(const TAoiOutline&) const = default;

private:
    bool PolygonContains(QPointF point) const;
    bool PolygonEdgeMeets(const QRectF& box) const;
    void CheckHandle(int handle) const;

    TAoiShape FShape = TAoiShape::Rectangle;
    std::vector<QPointF> FPoints;
};
