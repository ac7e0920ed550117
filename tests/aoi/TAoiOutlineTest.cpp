/*
 * Checks the geometry of TAoiOutline. Containment counts edges, corners and zero-width lines as
 * inside and nothing beyond them. Points that don't suit a shape are refused with exact messages,
 * and shape names round-trip. Boxes offer eight drag handles and polygons one per vertex, and
 * dragging rebuilds a normalised box. SetBetween interpolates point by point and lands exactly on
 * the keyframes at 0 and 1. EdgeMeets must be conservative: any box it reports as clear of the
 * edge has to be wholly inside or wholly outside. Outlines come from the fixture helpers Box and
 * Polygon.
 */
#include "core/TAoiOutline.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using S = TAoiShape;

// One containment case: a label for the failure message, the outline, the point and the expected
// answer.
struct THit
{
    const char* What;
    TAoiOutline Outline;
    QPointF Point;
    bool Inside;
};

// Five points taken every other one: the middle is covered twice.
TAoiOutline Pentagram()
{
    // The edges cross, so the central pentagon is enclosed twice. The tests expect it to count as
    // outside, which is the even-odd rule rather than nonzero winding.
    return Polygon({{100, 0}, {159, 181}, {5, 69}, {195, 69}, {41, 181}});
}

// An L: the notch at the top right is outside.
TAoiOutline Ell()
{
    // The notch is the square from (10, 0) to (20, 10).
    return Polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}});
}
} // namespace

TEST(AoiOutline, HoldsItsEdgesAndNothingBeyond)
{
    // The ellipse cases use exact arithmetic. For the box 0..10 the centre is (5, 5) and the
    // radius 5, and (8, 9) gives 3² + 4² = 25, exactly on the curve. "L beside" lies on the
    // extension of a horizontal edge, where a crossing count can go wrong.
    const THit hits[] = {
        {"rectangle middle", Box(S::Rectangle, 80, 80, 120, 120), {100, 100}, true},
        {"rectangle left side", Box(S::Rectangle, 80, 80, 120, 120), {80, 95}, true},
        {"rectangle bottom right corner", Box(S::Rectangle, 80, 80, 120, 120), {120, 120}, true},
        {"rectangle just right of it", Box(S::Rectangle, 80, 80, 120, 120), {120.001, 100}, false},
        {"rectangle just above it", Box(S::Rectangle, 80, 80, 120, 120), {100, 79.999}, false},
        {"rectangle given by its other corners", Box(S::Rectangle, 120, 80, 80, 120), {80, 120}, true},
        {"ellipse middle", Box(S::Ellipse, 80, 80, 120, 100), {100, 90}, true},
        {"ellipse right end of its axis", Box(S::Ellipse, 80, 80, 120, 100), {120, 90}, true},
        {"ellipse bottom end of its axis", Box(S::Ellipse, 80, 80, 120, 100), {100, 100}, true},
        {"ellipse corner of its box", Box(S::Ellipse, 80, 80, 120, 100), {81, 81}, false},
        {"ellipse on its curve", Box(S::Ellipse, 0, 0, 10, 10), {8, 9}, true},
        {"ellipse just off its curve", Box(S::Ellipse, 0, 0, 10, 10), {8.01, 9}, false},
        {"ellipse of no width holds its line", Box(S::Ellipse, 5, 0, 5, 10), {5, 7}, true},
        {"ellipse of no width holds nothing beside", Box(S::Ellipse, 5, 0, 5, 10), {5.5, 5}, false},
        {"triangle inside", Polygon({{0, 0}, {10, 0}, {0, 10}}), {2, 2}, true},
        {"triangle slanted edge", Polygon({{0, 0}, {10, 0}, {0, 10}}), {5, 5}, true},
        {"triangle vertex", Polygon({{0, 0}, {10, 0}, {0, 10}}), {10, 0}, true},
        {"triangle beyond the slanted edge", Polygon({{0, 0}, {10, 0}, {0, 10}}), {5.01, 5}, false},
        {"L notch", Ell(), {15, 5}, false},
        {"L inner corner", Ell(), {10, 10}, true},
        {"L edge of the notch", Ell(), {15, 10}, true},
        {"L foot", Ell(), {15, 15}, true},
        {"L beside, level with a horizontal edge", Ell(), {25, 10}, false},
        {"pentagram tip", Pentagram(), {100, 20}, true},
        {"pentagram middle, covered twice", Pentagram(), {100, 100}, false},
        {"pentagram outside", Pentagram(), {20, 20}, false},
    };
    for (const THit& hit : hits)
        EXPECT_EQ(hit.Outline.Contains(hit.Point), hit.Inside) << hit.What;
}

TEST(AoiOutline, RefusesPointsThatDoNotSuitItsShape)
{
    // Each case gives the exact text the constructor must throw.
    const struct
    {
        TAoiShape Shape;
        std::vector<QPointF> Points;
        const char* Message;
    } cases[] = {
        {S::Rectangle, {{0, 0}}, "a rectangle has 2 points, not 1"},
        {S::Rectangle, {{0, 0}, {1, 1}, {2, 2}}, "a rectangle has 2 points, not 3"},
        {S::Ellipse, {}, "an ellipse has 2 points, not 0"},
        {S::Polygon, {{0, 0}, {1, 1}}, "a polygon has at least 3 points, not 2"},
        {S::Rectangle, {{0, 0}, {std::numeric_limits<double>::infinity(), 1}}, "a point is not a finite number"},
        {S::Polygon, {{0, 0}, {1, 1}, {std::nan(""), 1}}, "a point is not a finite number"},
    };
    for (const auto& c : cases) {
        try {
            // If construction succeeds the case fails, labelled with the message that was
            // expected.
            TAoiOutline(c.Shape, c.Points);
            ADD_FAILURE() << c.Message;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST(AoiOutline, NamesItsShapesAsFilesDo)
{
    // ShapeNamed must invert ShapeName for every shape. The lookup is case-sensitive, so
    // "Rectangle" is refused.
    for (const TAoiShape shape : {S::Rectangle, S::Ellipse, S::Polygon})
        EXPECT_EQ(TAoiOutline::ShapeNamed(TAoiOutline::ShapeName(shape)), shape);
    EXPECT_EQ(TAoiOutline::ShapeName(S::Ellipse), "ellipse");
    EXPECT_FALSE(TAoiOutline::ShapeNamed("Rectangle"));
    EXPECT_FALSE(TAoiOutline::ShapeNamed("circle"));
}

TEST(AoiOutline, BoxHandlesGoClockwiseFromTheTopLeft)
{
    // Handles are placed from the normalised box (80, 60)-(120, 100), not from the corners as
    // given.
    const TAoiOutline box = Box(S::Ellipse, 120, 100, 80, 60); // corners given the other way round
    ASSERT_EQ(box.HandleCount(), 8);
    // Top-left, top middle, top-right, right middle, bottom-right, bottom middle, bottom-left,
    // left middle.
    const QPointF expected[] = {{80, 60}, {100, 60}, {120, 60}, {120, 80}, {120, 100}, {100, 100}, {80, 100}, {80, 80}};
    for (int h = 0; h < 8; ++h)
        EXPECT_EQ(box.Handle(h), expected[h]) << h;
    EXPECT_THROW(box.Handle(8), std::out_of_range);
    // What a click picks: the nearest handle within reach.
    EXPECT_EQ(box.HandleNear({81, 61}, 3), 0);
    // (111, 61) is about 11.05 from handle 1 at (100, 60) and about 9.06 from handle 2 at (120,
    // 60). Both are within 12, and the nearer wins.
    EXPECT_EQ(box.HandleNear({111, 61}, 12), 2); // nearer the corner than the side's middle
    // The box's centre is 20 or more from every handle, beyond the reach of 5.
    EXPECT_EQ(box.HandleNear({100, 80}, 5), std::nullopt);
    // A polygon's handles are its vertices. (1, 9) is about 1.41 from vertex 2 at (0, 10).
    EXPECT_EQ(Polygon({{0, 0}, {10, 0}, {0, 10}}).HandleNear({1, 9}, 2), 2);
}

TEST(AoiOutline, DraggingAHandleMovesItsSidesOnly)
{
    const TAoiOutline box = Box(S::Rectangle, 80, 60, 120, 100);
    const struct
    {
        int Handle;
        QPointF To;
        QRectF Bounds;
    } drags[] = {
        {0, {70, 50}, QRectF(QPointF(70, 50), QPointF(120, 100))},  // corner: both sides
        {1, {999, 40}, QRectF(QPointF(80, 40), QPointF(120, 100))}, // top side: x ignored
        {3, {130, -5}, QRectF(QPointF(80, 60), QPointF(130, 100))}, // right side: y ignored
        {4, {50, 30}, QRectF(QPointF(50, 30), QPointF(80, 60))},    // past the opposite corner: turned over
        {7, {100, 0}, QRectF(QPointF(100, 60), QPointF(120, 100))},
    };
    for (const auto& drag : drags) {
        // WithHandleAt returns a new outline and leaves box as it was, so every drag starts from
        // the same box.
        const TAoiOutline moved = box.WithHandleAt(drag.Handle, drag.To);
        EXPECT_EQ(moved.Bounds(), drag.Bounds) << drag.Handle;
        // After any drag the two stored points are the normalised top-left and bottom-right.
        EXPECT_EQ(moved.Points(), (std::vector<QPointF>{drag.Bounds.topLeft(), drag.Bounds.bottomRight()}));
    }
    const TAoiOutline triangle = Polygon({{0, 0}, {10, 0}, {0, 10}});
    ASSERT_EQ(triangle.HandleCount(), 3);
    EXPECT_EQ(triangle.WithHandleAt(1, {20, 5}).Points(), (std::vector<QPointF>{{0, 0}, {20, 5}, {0, 10}}));
    EXPECT_THROW(triangle.WithHandleAt(3, {0, 0}), std::out_of_range);
}

TEST(AoiOutline, MovesPointByPointBetweenTwoShapes)
{
    TAoiOutline between;
    // Boxes move corner by corner whichever corners their points name.
    between.SetBetween(Box(S::Rectangle, 0, 0, 10, 10), Box(S::Rectangle, 120, 20, 100, 0), 0.25);
    // The second box normalises to (100, 0)-(120, 20). At 0.25 the left is 0 + 25 = 25 and the
    // right is 10 + 0.25 × 110 = 37.5; the bottom is 10 + 0.25 × 10 = 12.5.
    EXPECT_EQ(between.Bounds(), QRectF(QPointF(25, 0), QPointF(37.5, 12.5)));
    between.SetBetween(Polygon({{0, 0}, {10, 0}, {0, 10}}), Polygon({{100, 0}, {110, 20}, {100, 10}}), 0.5);
    // Each vertex moves halfway to its counterpart, for example (10, 0) to (110, 20) gives (60,
    // 10).
    EXPECT_EQ(between.Points(), (std::vector<QPointF>{{50, 0}, {60, 10}, {50, 10}}));
    EXPECT_EQ(between.Shape(), S::Polygon);

    // The keyframes' own shapes at the ends, to the bit (QPointF's == allows a little).
    const TAoiOutline a = Polygon({{0.1, 0.7}, {3.3, 0.2}, {1.9, 5.3}}), b = Polygon({{7.7, 1.1}, {9.1, 2.9}, {0.3, 4.4}});
    // Compares the coordinates as raw doubles, so that a result off by a rounding step fails.
    const auto bitForBit = [&between](const TAoiOutline& expected) {
        for (size_t i = 0; i < expected.Points().size(); ++i) {
            EXPECT_EQ(between.Points()[i].x(), expected.Points()[i].x()) << i;
            EXPECT_EQ(between.Points()[i].y(), expected.Points()[i].y()) << i;
        }
    };
    between.SetBetween(a, b, 0.0);
    bitForBit(a);
    between.SetBetween(a, b, 1.0);
    bitForBit(b);
    // (0.1, 0.7) + (1, -1) = (1.1, -0.3), and likewise for each point.
    EXPECT_EQ(a.Translated({1, -1}).Points(), (std::vector<QPointF>{{1.1, -0.3}, {4.3, -0.8}, {2.9, 4.3}}));
}

TEST(AoiOutline, AnEdgeClearOfABoxLeavesItWhollyInsideOrOutside)
{
    const TAoiOutline shapes[] = {Box(S::Rectangle, 10, 10, 40, 30), Box(S::Ellipse, 10, 10, 40, 30), Ell(),
                                  Pentagram(), Box(S::Ellipse, 20, 0, 20, 30)};
    // Boxes of 0 to 3 pixels at every quarter pixel over each shape.
    int clear = 0;
    for (const TAoiOutline& shape : shapes) {
        // Widened by 4 so that boxes just outside the shape are tried too.
        const QRectF bounds = shape.Bounds().adjusted(-4, -4, 4, 4);
        for (double x = bounds.left(); x <= bounds.right(); x += 0.75)
            for (double y = bounds.top(); y <= bounds.bottom(); y += 0.75) {
                // Width fmod(x, 3) and height fmod(y, 2) vary with position, including zero-sized
                // boxes.
                const QRectF box(x, y, std::fmod(x, 3.0), std::fmod(y, 2.0));
                // A box that touches the edge may be split, so only the boxes reported as clear
                // are checked.
                if (shape.EdgeMeets(box))
                    continue;
                ++clear;
                // The top-left corner sets the answer that every point in the box, sampled every
                // 1/8 pixel, must match.
                const bool inside = shape.Contains(box.topLeft());
                for (double u = box.left(); u <= box.right(); u += 0.125)
                    for (double v = box.top(); v <= box.bottom(); v += 0.125)
                        ASSERT_EQ(shape.Contains(QPointF(u, v)), inside) << u << "," << v << " in " << x << "," << y;
            }
    }
    // Ensures enough boxes were reported clear for the check above to mean something.
    EXPECT_GT(clear, 1000);
    // A box touching an edge, or holding the whole shape, meets it.
    EXPECT_TRUE(Box(S::Rectangle, 10, 10, 40, 30).EdgeMeets(QRectF(40, 15, 2, 2)));
    EXPECT_TRUE(Box(S::Rectangle, 10, 10, 40, 30).EdgeMeets(QRectF(0, 0, 100, 100)));
    // The ellipse's centre is (25, 20) and its half-width 15, so (40, 20) is the right end of its
    // axis, on the curve.
    EXPECT_TRUE(Box(S::Ellipse, 10, 10, 40, 30).EdgeMeets(QRectF(40, 20, 0, 0)));
    EXPECT_TRUE(Ell().EdgeMeets(QRectF(15, 10, 0, 0)));
    // (12, 12)-(15, 15) lies inside the foot, at least 2 away from every edge.
    EXPECT_FALSE(Ell().EdgeMeets(QRectF(12, 12, 3, 3)));
}
