/*
 * Checks THeatMap from the outside. Add accumulates a weight in milliseconds at a player point,
 * and Spread turns the points into a Gaussian density cut at four sigma. Value, Density and
 * Maximum then read the result. A map may be drawn larger than the player. Its grid then follows
 * the drawn size while the density still reads per square player pixel. Too large a drawing is
 * refused at construction.
 */
#include "core/THeatMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {
// The density is stored row by row, width wide, so the index of the first maximum splits into x =
// index % width and y = index / width. Ties go to the first.
QPoint Peak(const THeatMap& heatMap)
{
    const std::vector<float>& density = heatMap.Density();
    const auto at = std::max_element(density.begin(), density.end()) - density.begin();
    return QPoint(int(at % heatMap.Size().width()), int(at / heatMap.Size().width()));
}
} // namespace

TEST(HeatMapTest, OnePointPeaksWhereItLiesAndReachesNoFurtherThanFourSigma)
{
    struct Case
    {
        QSize size;
        double sigma;
        QPoint point;
        bool whole; // the spread lies wholly on the picture
    };
    // The spread lies wholly on the picture only in the first and last cases. At (0, 0) it is cut
    // by two edges. With sigma 7.3 the 29.2 px cut around (40, 24) runs past every edge of 64×48.
    const Case cases[] = {
        {{200, 150}, 5.0, {60, 70}, true},
        {{200, 150}, 2.5, {0, 0}, false},
        {{64, 48}, 7.3, {40, 24}, false},
        {{640, 480}, THeatMap::DefaultSigma(640), {320, 240}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sigma);
        THeatMap heatMap(c.size, c.sigma);
        // Cut is exactly 4σ, and Radius rounds it up to whole pixels: 7.3 gives a cut of 29.2 and
        // a radius of 30.
        EXPECT_EQ(heatMap.Cut(), 4 * c.sigma);
        EXPECT_EQ(heatMap.Radius(), int(std::ceil(4 * c.sigma)));
        heatMap.Add(c.point, 300.0);
        heatMap.Spread();
        EXPECT_EQ(Peak(heatMap), c.point);
        EXPECT_EQ(heatMap.Maximum(), heatMap.Value(c.point.x(), c.point.y()));
        int strayed = 0;
        int missed = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const double dx = x - c.point.x(), dy = y - c.point.y();
                // The circle includes its boundary. Two counters keep reach beyond the circle
                // apart from pixels missed inside it.
                const bool reached = dx * dx + dy * dy <= heatMap.Cut() * heatMap.Cut();
                (reached ? missed : strayed) += (heatMap.Value(x, y) > 0.0f) != reached;
            }
        }
        EXPECT_EQ(strayed, 0) << "pixels beyond four sigma reached";
        EXPECT_EQ(missed, 0) << "pixels within four sigma left out";
        // Summed in double so the float density does not lose precision over tens of thousands of
        // pixels.
        const double total = std::accumulate(heatMap.Density().begin(), heatMap.Density().end(), 0.0);
        // All but what lies beyond the circle, e^-8 of the bell at most.
        if (c.whole)
            EXPECT_NEAR(total, 300.0, 300.0 * std::exp(-8.0)) << "the density is milliseconds per square pixel";
        else
            EXPECT_LT(total, 300.0);
    }
}

TEST(HeatMapTest, WeightsAddUpInProportion)
{
    THeatMap heatMap({300, 200}, 6.0);
    heatMap.Add({60, 100}, 2000.0);
    heatMap.Add({200, 100}, 600.0);
    // Weights at the same point add up: 600 + 400 = 1000 against 2000, so the peaks stand in the
    // ratio 2. The points lie 140 px apart against a 24 px cut, so neither spread touches the
    // other's peak.
    heatMap.Add({200, 100}, 400.0);
    heatMap.Spread();
    EXPECT_EQ(Peak(heatMap), QPoint(60, 100));
    EXPECT_NEAR(heatMap.Value(60, 100) / heatMap.Value(200, 100), 2.0, 1e-5);
    // The peak of one point of weight w is w times the kernel's middle squared.
    const double middle = 1.0 / (std::sqrt(2.0 * M_PI) * 6.0);
    // The kernel's middle is 1 / (√(2π) · 6) ≈ 0.06649, its square ≈ 0.004421, and times 2000 ≈
    // 8.842.
    EXPECT_NEAR(heatMap.Value(60, 100), 2000.0 * middle * middle, 0.01);
}

TEST(HeatMapTest, PointsOffThePictureReachInAsFarAsTheirSpread)
{
    // The cut is 8 px. A point at x = −4 reaches x = 4 but not 5, and one at x = −9 lies 9 px from
    // column 0, beyond the cut.
    THeatMap heatMap({40, 40}, 2.0); // radius 8
    heatMap.Add({-4, 20}, 100.0);
    heatMap.Add({-9, 5}, 100.0); // too far out to reach in
    heatMap.Add({20, 1000}, 100.0);
    heatMap.Spread();
    EXPECT_GT(heatMap.Value(0, 20), 0.0f);
    EXPECT_GT(heatMap.Value(4, 20), 0.0f);
    EXPECT_EQ(heatMap.Value(5, 20), 0.0f);
    EXPECT_EQ(heatMap.Value(0, 5), 0.0f);
    // Column 0 is the nearest column to (−4, 20), so the peak is clamped there.
    EXPECT_EQ(Peak(heatMap), QPoint(0, 20));
}

TEST(HeatMapTest, NothingAddedLeavesNoDensity)
{
    THeatMap heatMap({30, 20}, 3.0);
    heatMap.Spread();
    // An empty map spreads to all zeros, so the maximum is 0 rather than undefined.
    EXPECT_EQ(heatMap.Maximum(), 0.0f);
    EXPECT_DOUBLE_EQ(THeatMap::DefaultSigma(640), 640 / 30.0);
}

namespace {
// The drawn pixel under the middle of a player pixel, as a map drawn at `scale` places it.
QPoint Drawn(QPoint point, double scale)
{
    // Scaling the middle of a player pixel and flooring it: (80, 60) at scale 3 gives (241.5,
    // 181.5), so the drawn pixel is (241, 181).
    return QPoint(int(std::floor((point.x() + 0.5) * scale)), int(std::floor((point.y() + 0.5) * scale)));
}
} // namespace

TEST(HeatMapTest, NoPixelFartherThanFourSigmaFromEveryPointChangesAndAllNearerDo)
{
    struct Case
    {
        const char* name;
        QSize size;
        double sigma;
        std::vector<QPoint> points;
        double scale = 1.0; // drawn at this many times the player size
    };
    std::vector<QPoint> cloud;
    // A fixed seed makes the cloud the same in every run. Its points range over x −20…219 and y
    // −20…169, so some lie off the 200×150 picture.
    std::srand(11);
    for (int k = 0; k < 300; ++k)
        cloud.push_back({std::rand() % 240 - 20, std::rand() % 190 - 20});
    const Case cases[] = {
        // Pixels 80.6 and 81.6 px from the point lay inside the old square.
        {"one point, sigma 20", {300, 200}, 20.0, {{100, 100}}},
        {"two overlapping", {300, 200}, 20.0, {{100, 100}, {150, 130}}},
        {"off the picture and in its corners", {120, 90}, 7.3, {{-10, 40}, {60, 95}, {119, 0}, {0, 89}}},
        {"a cloud", {200, 150}, 2.5, cloud},
        {"drawn 2.5 times larger", {100, 76}, 4.0, {{20, 30}, {70, 40}, {99, 75}}, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn size is rounded: 100 × 2.5 = 250 and 76 × 2.5 = 190.
        const QSize drawn(int(std::lround(c.size.width() * c.scale)), int(std::lround(c.size.height() * c.scale)));
        THeatMap heatMap(c.size, c.sigma, drawn);
        ASSERT_EQ(heatMap.Size(), drawn);
        // Measured in drawn pixels, the cut grows with the scale: 4 × 4 × 2.5 = 40 in the last
        // case.
        const double cut = 4.0 * c.sigma * c.scale;
        EXPECT_DOUBLE_EQ(heatMap.Cut(), cut);
        for (const QPoint point : c.points)
            heatMap.Add(point, 250.0);
        heatMap.Spread();
        int strayed = 0;
        int missed = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Each pixel's squared distance to its nearest point decides whether it must be
                // reached. The test checks this by brute force over every point.
                double nearest = 1e300;
                for (const QPoint point : c.points) {
                    const QPoint at = Drawn(point, c.scale);
                    nearest = std::min(nearest, double(x - at.x()) * (x - at.x()) + double(y - at.y()) * (y - at.y()));
                }
                const bool within = nearest <= cut * cut;
                (within ? missed : strayed) += (heatMap.Value(x, y) > 0.0f) != within;
            }
        }
        EXPECT_EQ(strayed, 0) << "pixels farther than four sigma from every point changed";
        EXPECT_EQ(missed, 0) << "pixels within four sigma of a point left out";
    }
}

TEST(HeatMapTest, DrawnLargerTheDensityStillReadsPerSquarePlayerPixel)
{
    const QPoint point(80, 60);
    THeatMap plain({160, 120}, 5.0);
    THeatMap larger({160, 120}, 5.0, {480, 360});
    for (THeatMap* map : {&plain, &larger}) {
        map->Add(point, 1000.0);
        map->Spread();
    }
    EXPECT_EQ(Peak(larger), Drawn(point, 3.0));
    EXPECT_EQ(Drawn(point, 3.0), QPoint(241, 181));
    // The peak density matches the plain map's within 1%, so drawing larger does not change the
    // scale's reading.
    EXPECT_NEAR(larger.Maximum() / plain.Maximum(), 1.0, 0.01);
    const double total = std::accumulate(larger.Density().begin(), larger.Density().end(), 0.0);
    // Each player pixel covers 3 × 3 drawn pixels, so the drawn total is nine times the 1000 ms
    // weight.
    EXPECT_NEAR(total / 9.0, 1000.0, 0.5) << "nine drawn pixels make one player pixel";
    EXPECT_DOUBLE_EQ(larger.Sigma(), 5.0);
    EXPECT_EQ(larger.PlayerSize(), QSize(160, 120));
}

TEST(HeatMapTest, ASpreadTooLargeForMemoryIsRefused)
{
    try {
        // A 2000 px player drawn at 4000 px doubles the scale, so sigma 200 becomes a 1600 px cut
        // in drawn pixels. Construction must throw with exactly this message.
        THeatMap({2000, 2000}, 200.0, {4000, 4000});
        FAIL() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A heat map drawn at 4000x4000 with sigma 200 px would need too much memory; give a "
                               "smaller size or sigma.");
    }
    // The largest picture with the default spread is drawn.
    EXPECT_NO_THROW(THeatMap({640, 480}, THeatMap::DefaultSigma(640), {THeatMap::MaxSide, 3000}));
}
