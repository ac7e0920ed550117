#include "core/THeatMapPainter.h"
#include "core/THeatMap.h"
#include "core/TViridis.h"
#include "tests/heatmap/HeatMapFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(HeatMapPainterTest, ShadesFadeInFromNothingThroughTheViridisColours)
{
    EXPECT_EQ(TViridis::At(0), qRgb(0x44, 0x01, 0x54));
    EXPECT_EQ(TViridis::At(255), qRgb(0xFD, 0xE7, 0x25));
    EXPECT_EQ(qAlpha(THeatMapPainter::Shade(0)), 0);
    EXPECT_EQ(qAlpha(THeatMapPainter::Shade(255)), 204);
    for (int level = 1; level < TViridis::Levels; ++level) {
        SCOPED_TRACE(level);
        const QRgb shade = THeatMapPainter::Shade(level);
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
    heatMap.Add(longer, 1000.0);
    heatMap.Add(shorter, 500.0);
    heatMap.Spread();
    const QImage background = HeatMapFixtures::Gradient(size);
    QImage picture = background;
    THeatMapPainter::DrawOver(picture, heatMap);

    EXPECT_EQ(picture.pixel(longer), Blended(background.pixel(longer), THeatMapPainter::Shade(255)));
    EXPECT_EQ(picture.pixel(shorter), Blended(background.pixel(shorter), THeatMapPainter::Shade(128)));
    EXPECT_GT(Luminance(picture.pixel(longer)) - Luminance(background.pixel(longer)),
              Luminance(picture.pixel(shorter)) - Luminance(background.pixel(shorter)));
    int changed = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool far =
                std::abs(x - longer.x()) > heatMap.Radius() && std::abs(x - shorter.x()) > heatMap.Radius();
            if (far || std::abs(y - longer.y()) > heatMap.Radius())
                changed += picture.pixel(x, y) != background.pixel(x, y);
        }
    }
    EXPECT_EQ(changed, 0);
}

TEST(HeatMapPainterTest, ColourBarStandsBesideThePictureWithItsScale)
{
    const QSize size(160, 120);
    THeatMap heatMap(size, 4.0);
    heatMap.Add({80, 60}, 1000.0);
    heatMap.Spread();
    const QImage picture = HeatMapFixtures::Gradient(size);
    const QImage result = THeatMapPainter::WithColourBar(picture, heatMap);

    ASSERT_EQ(result.size(), QSize(size.width() + THeatMapPainter::PanelWidth, size.height()));
    EXPECT_EQ(result.copy(QRect(QPoint(0, 0), size)), picture.convertToFormat(result.format()));
    // The bar runs from the top colour down to the bottom one in one column.
    std::vector<QRgb> column;
    for (int y = 0; y < size.height(); ++y)
        column.push_back(result.pixel(size.width() + 18, y));
    EXPECT_NE(std::find(column.begin(), column.end(), TViridis::At(255)), column.end());
    EXPECT_NE(std::find(column.begin(), column.end(), TViridis::At(0)), column.end());
    // Labels are drawn right of the bar.
    int dark = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() + 32; x < result.width(); ++x)
            dark += Luminance(result.pixel(x, y)) < 0.5;
    }
    EXPECT_GT(dark, 20);

    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.0, "0"}, Case{0.012345, "0.0123"}, Case{2.5, "2.5"}, Case{99.94, "99.9"},
                          Case{1234.4, "1234"}, Case{3.6e6, "3600000"}})
        EXPECT_EQ(THeatMapPainter::ScaleText(c.value), c.text);
}
