#include "core/THeatMap.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>

namespace {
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
    const Case cases[] = {
        {{200, 150}, 5.0, {60, 70}, true},
        {{200, 150}, 2.5, {0, 0}, false},
        {{64, 48}, 7.3, {40, 24}, false},
        {{640, 480}, THeatMap::DefaultSigma(640), {320, 240}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sigma);
        THeatMap heatMap(c.size, c.sigma);
        EXPECT_EQ(heatMap.Radius(), int(std::ceil(4 * c.sigma)));
        heatMap.Add(c.point, 300.0);
        heatMap.Spread();
        EXPECT_EQ(Peak(heatMap), c.point);
        EXPECT_EQ(heatMap.Maximum(), heatMap.Value(c.point.x(), c.point.y()));
        int strayed = 0;
        int missed = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const bool reached =
                    std::abs(x - c.point.x()) <= heatMap.Radius() && std::abs(y - c.point.y()) <= heatMap.Radius();
                (reached ? missed : strayed) += (heatMap.Value(x, y) > 0.0f) != reached;
            }
        }
        EXPECT_EQ(strayed, 0) << "pixels beyond the radius reached";
        EXPECT_EQ(missed, 0) << "pixels within the radius left out";
        const double total = std::accumulate(heatMap.Density().begin(), heatMap.Density().end(), 0.0);
        if (c.whole)
            EXPECT_NEAR(total, 300.0, 0.01) << "the density is milliseconds per square pixel";
        else
            EXPECT_LT(total, 300.0);
    }
}

TEST(HeatMapTest, WeightsAddUpInProportion)
{
    THeatMap heatMap({300, 200}, 6.0);
    heatMap.Add({60, 100}, 2000.0);
    heatMap.Add({200, 100}, 600.0);
    heatMap.Add({200, 100}, 400.0);
    heatMap.Spread();
    EXPECT_EQ(Peak(heatMap), QPoint(60, 100));
    EXPECT_NEAR(heatMap.Value(60, 100) / heatMap.Value(200, 100), 2.0, 1e-5);
    // The peak of one point of weight w is w times the kernel's middle squared.
    const double middle = 1.0 / (std::sqrt(2.0 * M_PI) * 6.0);
    EXPECT_NEAR(heatMap.Value(60, 100), 2000.0 * middle * middle, 0.01);
}

TEST(HeatMapTest, PointsOffThePictureReachInAsFarAsTheirSpread)
{
    THeatMap heatMap({40, 40}, 2.0); // radius 8
    heatMap.Add({-4, 20}, 100.0);
    heatMap.Add({-9, 5}, 100.0); // too far out to reach in
    heatMap.Add({20, 1000}, 100.0);
    heatMap.Spread();
    EXPECT_GT(heatMap.Value(0, 20), 0.0f);
    EXPECT_GT(heatMap.Value(4, 20), 0.0f);
    EXPECT_EQ(heatMap.Value(5, 20), 0.0f);
    EXPECT_EQ(heatMap.Value(0, 5), 0.0f);
    EXPECT_EQ(Peak(heatMap), QPoint(0, 20));
}

TEST(HeatMapTest, NothingAddedLeavesNoDensity)
{
    THeatMap heatMap({30, 20}, 3.0);
    heatMap.Spread();
    EXPECT_EQ(heatMap.Maximum(), 0.0f);
    EXPECT_DOUBLE_EQ(THeatMap::DefaultSigma(640), 640 / 30.0);
}
