/*
 * Checks how THeatMapPainter turns a spread map into colour. Shade maps a level to a Viridis
 * colour whose opacity rises from fully clear. DrawOver blends those shades onto a picture,
 * leaving pixels the spread never reached as they were. WithColourBar widens the picture by a
 * panel. The panel holds an opacity bar over a chequer, with tick marks, labels and the unit, and
 * it grows downward to fit a caption. Ticks chooses round values for the scale and ScaleText
 * prints them short.
 */
#include "core/THeatMapPainter.h"
#include "core/THeatMap.h"
#include "core/TViridis.h"
#include "tests/heatmap/HeatMapFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(HeatMapPainterTest, ShadesFadeInFromNothingThroughTheViridisColours)
{
    EXPECT_EQ(TViridis::At(0), qRgb(0x44, 0x01, 0x54));
    EXPECT_EQ(TViridis::At(255), qRgb(0xFD, 0xE7, 0x25));
    EXPECT_EQ(qAlpha(THeatMapPainter::Shade(0)), 0);
    // The lowest level is fully clear and the highest stops short of opaque, so the picture shows
    // through even at the map's peak.
    EXPECT_EQ(qAlpha(THeatMapPainter::Shade(255)), 204);
    for (int level = 1; level < TViridis::Levels; ++level) {
        SCOPED_TRACE(level);
        const QRgb shade = THeatMapPainter::Shade(level);
        // Masking with 0xFFFFFF compares only the colour channels, since Shade sets the alpha byte
        // itself.
        EXPECT_EQ(shade & 0xFFFFFF, TViridis::At(level) & 0xFFFFFF);
        EXPECT_GE(qAlpha(shade), qAlpha(THeatMapPainter::Shade(level - 1)));
    }
    // The map reads from dark to light, so more gaze looks brighter.
    for (int level = 16; level < TViridis::Levels; level += 16)
        EXPECT_GT(Luminance(TViridis::At(level)), Luminance(TViridis::At(level - 16))) << level;
}

TEST(HeatMapPainterTest, BrighterWhereLongerAndTheBackgroundUntouchedWhereNothingReached)
{
    const QSize size(240, 120);
    THeatMap heatMap(size, 5.0);
    const QPoint longer(50, 60);
    const QPoint shorter(180, 60);
    // With sigma 5 the cut is 20 px, and the points lie 130 px apart, so their spreads do not
    // overlap. The 1000 ms point is the maximum.
    heatMap.Add(longer, 1000.0);
    heatMap.Add(shorter, 500.0);
    heatMap.Spread();
    const QImage background = HeatMapFixtures::Gradient(size);
    QImage picture = background;
    THeatMapPainter::DrawOver(picture, heatMap);

    EXPECT_EQ(picture.pixel(longer), Blended(background.pixel(longer), THeatMapPainter::Shade(255)));
    // Half the maximum weight lands on level 128 here.
    EXPECT_EQ(picture.pixel(shorter), Blended(background.pixel(shorter), THeatMapPainter::Shade(128)));
    EXPECT_GT(Luminance(picture.pixel(longer)) - Luminance(background.pixel(longer)),
              Luminance(picture.pixel(shorter)) - Luminance(background.pixel(shorter)));
    int changed = 0;
    // This lambda uses a strict comparison, so pixels exactly at the cut count as near and are not
    // checked.
    const auto far = [&heatMap](QPoint a, QPoint b) {
        const QPoint d = a - b;
        return double(d.x()) * d.x() + double(d.y()) * d.y() > heatMap.Cut() * heatMap.Cut();
    };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (far({x, y}, longer) && far({x, y}, shorter))
                changed += picture.pixel(x, y) != background.pixel(x, y);
        }
    }
    EXPECT_EQ(changed, 0);
}

namespace {
// Two greys that alternate under the bar so its translucency can be seen. The test does not know
// which square lies under a pixel.
const QRgb ChequerColours[] = {qRgb(255, 255, 255), qRgb(200, 200, 200)};

// Whether `pixel` is `shade` laid over one of the chequer's colours.
bool OverChequer(QRgb pixel, QRgb shade)
{
    return pixel == Blended(ChequerColours[0], shade) || pixel == Blended(ChequerColours[1], shade);
}
} // namespace

TEST(HeatMapPainterTest, ColourBarShowsItsOpacitiesOverAChequerWithFiveLabelledTicksAndItsUnit)
{
    struct Case
    {
        QSize size;
        int fontPixels;
    };
    // The expected font sizes for heights 480 and 960 are a thirty-second of the height (15 and 30
    // px), while 240 gives 12 px rather than 7.5.
    for (const Case c : {Case{{320, 240}, 12}, Case{{640, 480}, 15}, Case{{1280, 960}, 30}}) {
        SCOPED_TRACE(c.size.width());
        THeatMap heatMap(c.size, c.size.width() / 40.0);
        heatMap.Add({c.size.width() / 2, c.size.height() / 2}, 1000.0);
        heatMap.Spread();
        const QImage picture = HeatMapFixtures::Gradient(c.size);
        const QImage result = THeatMapPainter::WithColourBar(picture, heatMap);

        ASSERT_EQ(result.height(), c.size.height());
        ASSERT_GT(result.width(), c.size.width());
        // The picture's own area is untouched: the panel is only added on the right.
        EXPECT_EQ(result.copy(QRect(QPoint(0, 0), c.size)), picture.convertToFormat(result.format()));
        const QFont font = THeatMapPainter::ScaleFont(c.size.height());
        EXPECT_EQ(font.pixelSize(), c.fontPixels);

        // The top as opaque as the map's most, the foot as clear as its least.
        const QRect bar = THeatMapPainter::BarRect(c.size);
        ASSERT_LT(bar.right(), result.width());
        // Every column of the bar's top row must show the full shade and every column of its
        // bottom row the clear one, over either chequer colour.
        for (int x = bar.left(); x <= bar.right(); ++x) {
            EXPECT_TRUE(OverChequer(result.pixel(x, bar.top()), THeatMapPainter::Shade(255))) << x;
            EXPECT_TRUE(OverChequer(result.pixel(x, bar.bottom()), THeatMapPainter::Shade(0))) << x;
        }
        EXPECT_EQ(qAlpha(THeatMapPainter::Shade(0)), 0);

        // The ticks span 0 to the map's maximum, the same range the bar stands for.
        const std::vector<double> ticks = THeatMapPainter::Ticks(0.0, heatMap.Maximum());
        ASSERT_GE(ticks.size(), size_t(THeatMapPainter::MinTicks));
        for (const double tick : ticks) {
            SCOPED_TRACE(tick);
            // Ticks are placed linearly from the bar's bottom row for 0 up to its top row for the
            // maximum. A tick equal to the maximum gives bottom − (height − 1) = top.
            const int row = bar.bottom() - int(std::lround(tick / heatMap.Maximum() * (bar.height() - 1)));
            EXPECT_EQ(result.pixel(bar.right() + 2, row), qRgb(0, 0, 0)) << "a tick mark";
            // The label is looked for right of the bar, within one font height above or below the
            // tick's row.
            const QRect beside(bar.right() + 1, row - font.pixelSize(), result.width(), 2 * font.pixelSize());
            EXPECT_TRUE(ShowsText(result, beside, THeatMapPainter::ScaleText(tick), font));
        }
        // The unit sits in the panel above the bar's top.
        EXPECT_TRUE(ShowsText(result, QRect(c.size.width(), 0, result.width(), bar.top()),
                              QStringLiteral("ms/px\u00B2"), font));
    }
}

TEST(HeatMapPainterTest, TicksAreRoundValuesAtLeastFiveAndLabelledShort)
{
    struct Case
    {
        double bottom;
        double top;
        std::vector<double> ticks;
    };
    // Ticks stay within [bottom, top] at round steps, with at least MinTicks of them. For example,
    // 4.99 stops at 4 while 5.0 reaches 5. A zero range gives the single tick 0.
    const Case cases[] = {
        {0.0, 0.0347, {0, 0.005, 0.01, 0.015, 0.02, 0.025, 0.03}},
        {0.0, 1.0, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {0.0, 4.99, {0, 1, 2, 3, 4}},
        {0.0, 5.0, {0, 1, 2, 3, 4, 5}},
        {0.0, 3.6e6, {0, 5e5, 1e6, 1.5e6, 2e6, 2.5e6, 3e6, 3.5e6}},
        {-0.0123, 0.0123, {-0.01, -0.005, 0, 0.005, 0.01}},
        {0.0, 0.0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        const std::vector<double> ticks = THeatMapPainter::Ticks(c.bottom, c.top);
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * std::max(1.0, c.top)) << i;
    }
    struct Label
    {
        double value;
        const char* text;
    };
    // Fractions keep three significant digits (0.0123, 99.9), while larger values print as whole
    // numbers without an exponent. A sum such as 3 × 0.005 must not show its floating-point error.
    for (const Label c : {Label{0.0, "0"}, Label{0.012345, "0.0123"}, Label{2.5, "2.5"}, Label{99.94, "99.9"},
                          Label{1234.4, "1234"}, Label{3.6e6, "3600000"}, Label{3 * 0.005, "0.015"},
                          Label{7 * 0.1, "0.7"}})
        EXPECT_EQ(THeatMapPainter::ScaleText(c.value), c.text);
}

TEST(HeatMapPainterTest, CaptionStandsUnderThePictureAndThePanel)
{
    const QSize size(320, 240);
    THeatMap heatMap(size, 6.0);
    heatMap.Add({100, 100}, 500.0);
    heatMap.Spread();
    const QImage picture = HeatMapFixtures::Gradient(size);
    const QImage plain = THeatMapPainter::WithColourBar(picture, heatMap);
    const QString caption = QStringLiteral("gaze.eyd \u00B7 \u03C3 = 6 px");
    const QImage captioned = THeatMapPainter::WithColourBar(picture, heatMap, QStringLiteral("ms/px\u00B2"), caption);

    ASSERT_EQ(captioned.width(), plain.width());
    ASSERT_GT(captioned.height(), plain.height());
    // The caption adds rows only below the figure; the picture and panel above are pixel for pixel
    // the plain figure.
    EXPECT_EQ(captioned.copy(plain.rect()), plain);
    const QRect under(0, size.height(), captioned.width(), captioned.height() - size.height());
    EXPECT_TRUE(ShowsText(captioned, under, caption, THeatMapPainter::ScaleFont(size.height())));

    // A caption longer than the figure is wide takes more lines.
    const QImage wrapped =
        THeatMapPainter::WithColourBar(picture, heatMap, QStringLiteral("ms/px\u00B2"), (caption + " ").repeated(12));
    EXPECT_EQ(wrapped.width(), plain.width());
    // Twelve repeats cannot fit on one line at this width, so the text wraps and the figure grows
    // taller rather than wider.
    EXPECT_GT(wrapped.height(), captioned.height());
}
