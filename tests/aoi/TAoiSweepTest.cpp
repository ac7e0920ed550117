/*
 * Checks TAoiSweep against the area it is built from. Over may answer Inside only when every point
 * of a box is inside the area at every moment of a span, Outside only when none is, and Either
 * otherwise. Contains must agree with the area's own ContainsAt at any point and time, asked in
 * any order. The random tests judge Over's verdicts by a brute-force count on a quarter-pixel,
 * one-millisecond grid, with and without hold.
 */
#include "core/TAoiSweep.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using S = TAoiShape;
using V = TAoiSweep::TVerdict;

// Each shape turning, growing and moving over three keyframes, with corners
// named in changing order, so that nothing about a stretch is simple.
std::vector<TAoi> Movers(bool hold)
{
    return {Moving("box", {{100, Box(S::Rectangle, 10, 10, 30, 20)}, {200, Box(S::Rectangle, 60, 40, 35, 15)},
                           {300, Box(S::Rectangle, 5, 50, 25, 70)}}, hold),
            Moving("ellipse", {{100, Box(S::Ellipse, 10, 10, 50, 30)}, {200, Box(S::Ellipse, 40, 20, 60, 70)},
                               {300, Box(S::Ellipse, 0, 0, 8, 60)}}, hold),
            Moving("arrow", {{100, Polygon({{10, 10}, {50, 30}, {10, 50}, {25, 30}})},
                             {200, Polygon({{60, 10}, {20, 30}, {60, 50}, {45, 30}})},
                             {300, Polygon({{30, 5}, {50, 60}, {30, 40}, {10, 60}})}}, hold),
            Static("still", Polygon({{10, 10}, {50, 30}, {10, 50}, {25, 30}}))};
}

// Every point of the box on a grid of a quarter pixel, at every millisecond.
std::pair<int, int> InsideAndOutside(const TAoi& aoi, const QRectF& box, double from, double to)
{
    // counts.first is the number of samples inside and counts.second the number outside; one
    // scratch outline is handed to every ContainsAt call.
    std::pair<int, int> counts;
    TAoiOutline scratch;
    // Both ends of the span and of each side of the box are sampled.
    for (double t = from; t <= to; t += 1)
        for (double x = box.left(); x <= box.right(); x += 0.25)
            for (double y = box.top(); y <= box.bottom(); y += 0.25)
                (aoi.ContainsAt(QPointF(x, y), t, scratch) ? counts.first : counts.second) += 1;
    return counts;
}
} // namespace

TEST(AoiSweep, SaysInsideOrOutsideOnlyWhereEveryPointAtEveryMomentIsSo)
{
    // Fixed seeds make every run draw the same boxes and times, and a size of 0 gives boxes that
    // are lines or points.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(-5, 70), size(0, 6), time(50, 340), length(0, 30);
    for (const bool hold : {false, true})
        for (const TAoi& aoi : Movers(hold)) {
            TAoiSweep sweep(aoi);
            int told = 0;
            for (int n = 0; n < 400; ++n) {
                const QRectF box(place(random), place(random), size(random), size(random));
                const double from = time(random), to = from + length(random); // out of order on purpose
                const auto [inside, outside] = InsideAndOutside(aoi, box, from, to);
                const V verdict = sweep.Over(box, from, to);
                if (verdict == V::Inside) {
                    EXPECT_EQ(outside, 0) << aoi.Name().toStdString() << " " << from << "-" << to;
                }
                if (verdict == V::Outside) {
                    EXPECT_EQ(inside, 0) << aoi.Name().toStdString() << " " << from << "-" << to;
                }
                // Either is never wrong, so a sweep could pass by always saying it. told counts
                // the definite verdicts, and more than 200 of the 400 must be definite.
                told += verdict != V::Either;
            }
            EXPECT_GT(told, 200) << aoi.Name().toStdString(); // it must tell often to be worth asking
        }
}

TEST(AoiSweep, ContainsAsTheAreaDoesInAnyOrderOfTime)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(-5, 70), time(0, 400);
    for (const TAoi& aoi : Movers(false)) {
        TAoiSweep sweep(aoi);
        TAoiOutline scratch;
        for (int n = 0; n < 3000; ++n) {
            // Whole pixels half the time, to land on edges and corners.
            QPointF point(place(random), place(random));
            if (n % 2)
                point = point.toPoint();
            // The first 1500 times step through 0 to 374.75 ms by a quarter, landing exactly on
            // the keyframes at 100, 200 and 300 ms. The rest are random between 0 and 400 ms, so
            // successive calls go back and forth in time.
            const double t = n < 1500 ? n * 0.25 : time(random);
            EXPECT_EQ(sweep.Contains(point, t), aoi.ContainsAt(point, t, scratch))
                << aoi.Name().toStdString() << " at " << t;
        }
    }
}

TEST(AoiSweep, AnInactiveAreaIsOutsideAndAStillOneInsideWhateverTheTime)
{
    const TAoi box = Moving("box", {{100, Box(S::Rectangle, 0, 0, 10, 10)}, {200, Box(S::Rectangle, 0, 0, 10, 10)}});
    TAoiSweep sweep(box);
    EXPECT_EQ(sweep.Over(QRectF(2, 2, 1, 1), 100, 200), V::Inside);
    EXPECT_EQ(sweep.Over(QRectF(2, 2, 1, 1), 201, 300), V::Outside);
    EXPECT_EQ(sweep.Over(QRectF(2, 2, 1, 1), 0, 99.5), V::Outside);
    EXPECT_EQ(sweep.Over(QRectF(2, 2, 1, 1), 150, 250), V::Either); // leaves part way
    const TAoi still = Static("still", Box(S::Ellipse, 0, 0, 10, 10));
    TAoiSweep stillSweep(still);
    EXPECT_EQ(stillSweep.Over(QRectF(4, 4, 2, 2), 1e9, 2e9), V::Inside);
    // The corner 1,1 of the bounds lies about 5.66 from the centre 5,5, beyond the radius 5, so
    // the whole unit square at that corner is outside.
    EXPECT_EQ(stillSweep.Over(QRectF(0, 0, 1, 1), 0, 0), V::Outside); // the corner of its box
    EXPECT_EQ(stillSweep.Over(QRectF(9, 4, 2, 2), 0, 0), V::Either);  // across its edge
}
