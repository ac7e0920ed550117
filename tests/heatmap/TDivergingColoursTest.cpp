/*
 * Checks the diverging colour scale and how the painter uses it for difference maps. The scale is
 * grey at the middle level, blue below and red above, each side darkening step for step. Shades
 * are transparent at zero and equally opaque at matching distances from it. A difference of two
 * maps tints the picture only where they disagree, and the scale bar shows zero at its middle.
 * LeftMinusRight builds a first map minus a second that differ at two points and agree at a third.
 */
#include "core/TDivergingColours.h"
#include "core/TDifferenceHeatMap.h"
#include "core/THeatMap.h"
#include "core/THeatMapPainter.h"
#include "tests/heatmap/HeatMapFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

namespace {
constexpr int Middle = TDivergingColours::Middle;
// Levels run from 0 to Levels - 1, so Top is the reddest level and Middle the grey one.
constexpr int Top = TDivergingColours::Levels - 1;

TEST(DivergingColoursTest, BlueBelowRedAboveAndGreyAtZeroEachSideDarkerAwayFromZero)
{
    const QRgb zero = TDivergingColours::At(Middle);
    EXPECT_EQ(qRed(zero), qGreen(zero));
    EXPECT_EQ(qGreen(zero), qBlue(zero));
    EXPECT_EQ(TDivergingColours::AtFraction(0.0), zero);
    EXPECT_EQ(TDivergingColours::AtFraction(-1.0), TDivergingColours::At(0));
    EXPECT_EQ(TDivergingColours::AtFraction(1.0), TDivergingColours::At(Top));
    // Fractions below -1 are clamped to the bluest level rather than leaving the scale.
    EXPECT_EQ(TDivergingColours::AtFraction(-7.0), TDivergingColours::At(0));
    const QRgb low = TDivergingColours::At(0);
    const QRgb high = TDivergingColours::At(Top);
    EXPECT_GT(qBlue(low), 2 * qRed(low));
    EXPECT_GT(qRed(high), 2 * qBlue(high));
    // Lightness falls away from zero on both sides, step for step alike.
    for (int step = 16; step <= Middle; step += 16) {
        SCOPED_TRACE(step);
        // Each 16-level step away from Middle must be darker than the one before it, on both
        // sides, as far as Middle levels away.
        const double below = Luminance(TDivergingColours::At(Middle - step));
        const double above = Luminance(TDivergingColours::At(Middle + step));
        EXPECT_LT(below, Luminance(TDivergingColours::At(Middle - step + 16)));
        EXPECT_LT(above, Luminance(TDivergingColours::At(Middle + step - 16)));
    }
    EXPECT_EQ(qAlpha(THeatMapPainter::DifferenceShade(Middle)), 0);
    // 204 of 255 is 80% opacity at both ends, and levels equally far from Middle share one alpha,
    // so neither sign is drawn stronger.
    EXPECT_EQ(qAlpha(THeatMapPainter::DifferenceShade(0)), 204);
    EXPECT_EQ(qAlpha(THeatMapPainter::DifferenceShade(Top)), 204);
    EXPECT_EQ(qAlpha(THeatMapPainter::DifferenceShade(Middle - 16)),
              qAlpha(THeatMapPainter::DifferenceShade(Middle + 16)));
}

// First looked at the left point, second at the right one, both at the middle.
TDifferenceHeatMap LeftMinusRight(QSize size, QPoint left, QPoint right, QPoint shared)
{
    // Both maps put the same 400 at the shared point, so the difference cancels there. It is
    // positive around left and negative around right.
    THeatMap first(size, 5.0), second(size, 5.0);
    first.Add(left, 1000.0);
    first.Add(shared, 400.0);
    second.Add(right, 1000.0);
    second.Add(shared, 400.0);
    first.Spread();
    second.Spread();
    return TDifferenceHeatMap(first, second);
}

TEST(DivergingColoursTest, TheDifferenceTintsRedWhereTheFirstLookedMoreBlueWhereLessAndNothingWhereEqual)
{
    const QSize size(240, 120);
    const QPoint left(40, 60), right(200, 60), shared(120, 60);
    const TDifferenceHeatMap difference = LeftMinusRight(size, left, right, shared);
    const QImage background = HeatMapFixtures::Gradient(size);
    QImage picture = background;
    THeatMapPainter::DrawOver(picture, difference);

    // The left peak is the largest positive difference and takes the top red shade; the right peak
    // takes the bluest shade.
    EXPECT_EQ(picture.pixel(left), Blended(background.pixel(left), THeatMapPainter::DifferenceShade(Top)));
    EXPECT_EQ(picture.pixel(right), Blended(background.pixel(right), THeatMapPainter::DifferenceShade(0)));
    EXPECT_EQ(picture.pixel(shared), background.pixel(shared)) << "equal gaze leaves the picture alone";
    // Row 5 is far from all three points, where the difference is zero, so the background shows
    // through.
    EXPECT_EQ(picture.pixel(120, 5), background.pixel(120, 5));

    THeatMap gaze(size, 5.0);
    gaze.Add(left, 1000.0);
    gaze.Spread();
    QImage same = background;
    // A map minus itself is zero everywhere, and zero's shade is transparent, so the picture must
    // not change.
    THeatMapPainter::DrawOver(same, TDifferenceHeatMap(gaze, gaze));
    EXPECT_EQ(same, background) << "no difference draws nothing";
}

TEST(DivergingColoursTest, TheBarRunsFromMinusExtentThroughZeroToExtent)
{
    const QSize size(160, 121);
    const TDifferenceHeatMap difference = LeftMinusRight(size, {30, 60}, {130, 60}, {80, 60});
    const QImage picture = HeatMapFixtures::Gradient(size);
    const QImage result = THeatMapPainter::WithDivergingBar(picture, difference, QStringLiteral("%/px\u00B2"));

    ASSERT_EQ(result.height(), size.height());
    // The result keeps the picture's height, and its left part is the picture itself.
    EXPECT_EQ(result.copy(QRect(QPoint(0, 0), size)), picture.convertToFormat(result.format()));
    const QRect bar = THeatMapPainter::BarRect(size);
    const int x = bar.center().x();
    // The bar is drawn over a chequer of white and grey-200 squares, so a pixel matches a shade if
    // it equals that shade blended over either square.
    const auto overChequer = [&](int y, QRgb shade) {
        const QRgb pixel = result.pixel(x, y);
        return pixel == Blended(qRgb(255, 255, 255), shade) || pixel == Blended(qRgb(200, 200, 200), shade);
    };
    EXPECT_TRUE(overChequer(bar.top(), THeatMapPainter::DifferenceShade(Top))) << "red at the top";
    EXPECT_TRUE(overChequer(bar.bottom(), THeatMapPainter::DifferenceShade(0))) << "blue at the foot";
    // Zero is clear, in the bar's middle, and labelled there.
    int first = -1, last = -1;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        if (overChequer(y, THeatMapPainter::DifferenceShade(Middle))) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    ASSERT_GE(first, 0);
    // Comparing sums avoids halving: the zero band's centre must lie within half a pixel of the
    // bar's centre.
    EXPECT_LE(std::abs((first + last) - (bar.top() + bar.bottom())), 1) << "zero sits in the bar's middle";
    const QFont font = THeatMapPainter::ScaleFont(size.height());
    // The "0" label is looked for right of the bar, in a band two font heights tall centred on the
    // zero band.
    EXPECT_TRUE(ShowsText(result, QRect(bar.right(), (first + last) / 2 - font.pixelSize(), 100, 2 * font.pixelSize()),
                          QStringLiteral("0"), font));
    const std::vector<double> ticks = THeatMapPainter::Ticks(-difference.Extent(), difference.Extent());
    ASSERT_GE(ticks.size(), size_t(THeatMapPainter::MinTicks));
    // The ticks are symmetric, the lowest being the negation of the highest.
    EXPECT_EQ(ticks.front(), -ticks.back());

    // Small values keep three significant digits; large ones are rounded to whole numbers.
    for (const auto& [value, text] : {std::pair{-0.012345, "-0.0123"}, std::pair{-1234.4, "-1234"}})
        EXPECT_EQ(THeatMapPainter::ScaleText(value), text);
}
} // namespace
