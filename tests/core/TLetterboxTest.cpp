/*
 * Tests TLetterbox, which fits a picture into a control without changing its shape, centres it
 * between bars, and maps points and pixels both ways between picture and control coordinates. Each
 * table gives the picture and control sizes with the shown rectangle or the picture pixel
 * expected.
 */
#include "core/TLetterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, PictureKeepsItsShapeCentredInAnyControl)
{
    struct Case
    {
        QSize picture, control;
        QRect expected;
    };
    // Worked case for the full-HD screen: the scale is 1080/480=2.25, so the width is 1440 and the
    // left edge is (1920-1440)/2=240. A control or picture with a zero side gives an empty
    // rectangle.
    const Case cases[] = {
        {{640, 480}, {640, 480}, {0, 0, 640, 480}},
        {{640, 480}, {1280, 480}, {320, 0, 640, 480}},    // wide: bars left and right
        {{640, 480}, {640, 960}, {0, 240, 640, 480}},     // tall: bars above and below
        {{640, 480}, {1920, 1080}, {240, 0, 1440, 1080}}, // a full-HD screen
        {{640, 480}, {1001, 500}, {167, 0, 667, 500}},    // 666.7 rounds to 667
        {{720, 576}, {333, 517}, {0, 125, 333, 266}},     // 266.4 rounds to 266
        {{100, 1}, {10, 10}, {0, 4, 10, 1}},              // never thinner than a pixel
        {{640, 480}, {0, 480}, {}},
        {{0, 0}, {640, 480}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in "
                                        << c.control.width() << "x" << c.control.height());
        const QRect shown = TLetterbox(c.picture, c.control).PictureRect();
        EXPECT_EQ(shown, c.expected);
        // An empty result has no shape to compare, so only its equality is checked.
        if (shown.isEmpty())
            continue;
        // The shape differs from the picture's by less than one pixel's rounding.
        EXPECT_LT(std::abs(shown.width() * c.picture.height() - shown.height() * c.picture.width()),
                  std::max(c.picture.width(), c.picture.height()));
    }
}

TEST(LetterboxTest, AScenePointLandsOnTheSamePlaceOfThePictureAtEverySize)
{
    const QSize picture(640, 480);
    for (const QSize control : {QSize(640, 480), QSize(1280, 480), QSize(500, 900), QSize(1366, 768)}) {
        SCOPED_TRACE(control.width());
        const TLetterbox box(picture, control);
        const QRect shown = box.PictureRect();
        for (const QPointF scene : {QPointF(0, 0), QPointF(320, 240), QPointF(640, 480), QPointF(123.5, 77.25)}) {
            // Whatever the control's shape, a scene point must land at the same fraction of the
            // shown rectangle. ToPicture must undo ToControl to within rounding.
            const QPointF at = box.ToControl(scene);
            EXPECT_NEAR((at.x() - shown.left()) / shown.width(), scene.x() / picture.width(), 1e-12);
            EXPECT_NEAR((at.y() - shown.top()) / shown.height(), scene.y() / picture.height(), 1e-12);
            const QPointF back = box.ToPicture(at);
            EXPECT_NEAR(back.x(), scene.x(), 1e-9);
            EXPECT_NEAR(back.y(), scene.y(), 1e-9);
        }
        EXPECT_EQ(box.ToControl(QRectF(0, 0, 640, 480)), QRectF(shown));
    }
}

TEST(LetterboxTest, EachControlPixelNamesThePicturePixelUnderIt)
{
    struct Case
    {
        QSize control;
        QPoint controlPixel;
        std::optional<QPoint> expected;
    };
    const QSize picture(640, 480);
    // For a control pixel the mapping uses its centre. In the 1280x960 control, (2,3) has centre
    // (2.5,3.5), which halves to (1.25,1.75) and so falls in picture pixel (1,1). Points on the
    // bars give nullopt.
    const Case cases[] = {
        {{1280, 480}, {319, 100}, std::nullopt}, // on the left bar
        {{1280, 480}, {320, 0}, QPoint(0, 0)},
        {{1280, 480}, {959, 479}, QPoint(639, 479)},
        {{1280, 480}, {960, 479}, std::nullopt}, // on the right bar
        {{1280, 960}, {2, 3}, QPoint(1, 1)},     // twice the size: two control pixels each
        {{1280, 960}, {3, 2}, QPoint(1, 1)},
        {{1280, 960}, {1279, 959}, QPoint(639, 479)},
        {{320, 600}, {0, 179}, std::nullopt}, // above a half-size picture
        {{320, 600}, {0, 180}, QPoint(1, 1)}, // its pixel's centre lies in picture pixel 1
        {{320, 600}, {319, 419}, QPoint(639, 479)},
        {{320, 600}, {319, 420}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control.width() << "x" << c.control.height() << " at "
                                        << c.controlPixel.x() << "," << c.controlPixel.y());
        EXPECT_EQ(TLetterbox(picture, c.control).PixelAt(c.controlPixel), c.expected);
    }
}

} // namespace
