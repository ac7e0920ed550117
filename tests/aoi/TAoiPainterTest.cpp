/*
 * Draws a small scene onto a grey picture with TAoiPainter::Draw and checks single pixels and
 * pixel counts. It checks a translucent fill blended at FillAlpha, an opaque outline, a label in
 * the area's colour at the box's top left with white text, that inactive areas are not drawn, that
 * the star is filled exactly where Contains holds, and that a label for an area reaching past the
 * picture is moved inside it. Each test redraws the scene through Drawn at a given time.
 */
#include "core/TAoiPainter.h"
#include "tests/aoi/AoiFixtures.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

const QRgb Grey = qRgb(128, 128, 128);

// `colour` laid over grey at the fill's alpha.
QRgb Filled(const QColor& colour)
{
    // Integer blend per channel. Red 255 over grey 128 gives (255·a + 128·(255 − a)) / 255, where
    // a is FillAlpha.
    const auto mix = [](int over) { return (over * TAoiPainter::FillAlpha + 128 * (255 - TAoiPainter::FillAlpha)) / 255; };
    return qRgb(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// Allows 2 levels per channel for rounding in the painter's blending.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

TAoiOutline Star()
{
    return Polygon({{140, 80}, {164, 152}, {102, 108}, {178, 108}, {116, 152}});
}

TAoiSet Scene()
{
    return SetOf({Static("box", Box(S::Rectangle, 20, 40, 80, 100), Qt::red),
                  Static("star", Star(), Qt::green),
                  Moving("gone", {{0, Box(S::Rectangle, 20, 120, 60, 150)}, {100, Box(S::Rectangle, 20, 120, 60, 150)}})});
}

QImage Drawn(double timeMs)
{
    QImage picture(200, 160, QImage::Format_RGB32);
    picture.fill(Grey);
    TAoiPainter::Draw(picture, Scene(), timeMs);
    return picture;
}
} // namespace

TEST(AoiPainter, FillsOutlinesAndLabelsTheActiveAreasOnly)
{
    const QImage picture = Drawn(500);
    EXPECT_TRUE(Near(picture.pixel(60, 80), Filled(Qt::red)));
    EXPECT_EQ(picture.pixel(20, 70), QColor(Qt::red).rgb()); // outline
    EXPECT_EQ(picture.pixel(80, 70), QColor(Qt::red).rgb());
    EXPECT_EQ(picture.pixel(10, 70), Grey);
    EXPECT_EQ(picture.pixel(90, 70), Grey);
    // 500 ms lies after the last keyframe, and this area does not hold past it.
    EXPECT_EQ(picture.pixel(40, 135), Grey); // "gone" is inactive at 500 ms
    EXPECT_TRUE(Near(Drawn(50).pixel(40, 135), Filled(QColor(0, 128, 255))));

    // The label: the area's colour at its box's top left, white writing on red.
    EXPECT_EQ(picture.pixel(22, 42), QColor(Qt::red).rgb());
    int white = 0;
    // Counts white pixels in a 20 × 12 patch at the box's top left, as evidence that label text
    // was drawn.
    for (int y = 40; y < 52; ++y)
        for (int x = 20; x < 40; ++x)
            white += picture.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 5);
}

TEST(AoiPainter, FillsAPolygonWhereItHoldsPoints)
{
    const QImage picture = Drawn(0);
    const TAoiOutline star = Star();
    // The star's label sits at its bounds' top left, (102, 80), so that patch is skipped.
    const QRect label(102, 80, 40, 16);
    int filled = 0, empty = 0;
    for (int y = 80; y <= 152; ++y)
        for (int x = 102; x <= 178; ++x) {
            // Away from the outline, which is drawn over the fill.
            bool clear = !label.contains(x, y);
            const QPointF centre(x + 0.5, y + 0.5);
            // A pixel is used only if containment is the same 3 pixels around it and it is more
            // than 4 from every vertex, which keeps the outline stroke out of the check.
            for (int dx = -3; dx <= 3; dx += 3)
                for (int dy = -3; dy <= 3; dy += 3)
                    clear = clear && star.Contains(centre + QPointF(dx, dy)) == star.Contains(centre);
            for (const QPointF& vertex : star.Points())
                clear = clear && QLineF(vertex, centre).length() > 4;
            if (!clear)
                continue;
            const bool inside = star.Contains(centre);
            EXPECT_EQ(Near(picture.pixel(x, y), inside ? Filled(Qt::green) : Grey), true) << x << "," << y;
            (inside ? filled : empty) += 1;
        }
    EXPECT_GT(filled, 150);
    EXPECT_GT(empty, 300); // the middle, covered twice, among them
    // (140, 122) lies in the doubly enclosed middle, so it stays unfilled, just as Contains says.
    EXPECT_EQ(picture.pixel(140, 122), Grey);
}

TEST(AoiPainter, NamesAnAreaThatReachesPastThePictureInsideIt)
{
    QImage picture(200, 160, QImage::Format_RGB32);
    picture.fill(Grey);
    // The box runs from (-50, -40) to (30, 20). Its top-left corner is off the picture, so the
    // label is expected at (1, 1).
    TAoiPainter::Draw(picture, SetOf({Static("off", Box(S::Rectangle, -50, -40, 30, 20), Qt::blue)}), 0);
    EXPECT_EQ(picture.pixel(1, 1), QColor(Qt::blue).rgb()); // the label, moved in
    EXPECT_EQ(picture.pixel(30, 10), QColor(Qt::blue).rgb()); // the outline's right side
    EXPECT_EQ(picture.pixel(60, 10), Grey);
}
