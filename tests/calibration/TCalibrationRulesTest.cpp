#include "core/TCalibrationRules.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(CalibrationRulesTest, ControlFrameGoesBackToPlayerPixels)
{
    struct Case
    {
        QRectF frame;
        QSize control;
        TCalibration expected;
    };
    const QSize player(640, 480);
    const Case cases[] = {
        {QRectF(0, 0, 640, 480), QSize(640, 480), {0, 0, 640, 480}},
        // A control twice the player size halves every value.
        {QRectF(100, 40, 640, 480), QSize(1280, 960), {50, 20, 320, 240}},
        // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4.
        {QRectF(5, 7, 9, 11), QSize(1280, 960), {2, 4, 4, 6}},
        // Negative offsets round the same way: -2.5 -> -2.
        {QRectF(-5, -3, 1280, 960), QSize(1280, 960), {-2, -2, 640, 480}},
        // A wider control shows the picture between bars, 1.5 times its size.
        {QRectF(240 + 15, 30, 960, 720), QSize(1440, 720), {10, 20, 640, 480}},
        // A taller one above and below, half its size.
        {QRectF(5, 100 + 10, 160, 120), QSize(320, 440), {10, 20, 320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCalibrationRules::FromControlRect(c.frame, TLetterbox(player, c.control)), c.expected)
            << c.frame.x() << "," << c.frame.y() << " in " << c.control.width();
}

TEST(CalibrationRulesTest, ArrowKeysMoveTheOffsetByOnePixel)
{
    struct Case
    {
        int key;
        bool used;
        int x, y;
    };
    const Case cases[] = {
        {Qt::Key_Left, true, 9, 20},  {Qt::Key_Right, true, 11, 20},  {Qt::Key_Up, true, 10, 19},
        {Qt::Key_Down, true, 10, 21}, {Qt::Key_Space, false, 10, 20}, {Qt::Key_Escape, false, 10, 20},
    };
    for (const Case& c : cases) {
        TCalibration calibration{10, 20, 300, 200};
        EXPECT_EQ(TCalibrationRules::Move(calibration, c.key), c.used) << c.key;
        EXPECT_EQ(calibration, (TCalibration{c.x, c.y, 300, 200})) << c.key;
    }
}

TEST(CalibrationRulesTest, TextsShowOffsetAndSizeInTheTopLeftCorner)
{
    const TCalibration calibration{-3, 12, 640, 480};
    EXPECT_EQ(TCalibrationRules::OffsetText(calibration), "-3, 12");
    EXPECT_EQ(TCalibrationRules::SizeText(calibration), "640 x 480");

    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TCalibrationRules::DrawTexts(calibration, picture);
    EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 255, 255)) << "white box under the offset";
    EXPECT_EQ(picture.pixel(10, 24), qRgb(255, 255, 255)) << "white box under the size";
    EXPECT_EQ(picture.pixel(9, 10), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(150, 60), qRgb(0, 0, 255));
    int black = 0;
    for (int y = 10; y < 36; ++y)
        for (int x = 10; x < 80; ++x)
            black += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(black, 20) << "the digits themselves";
}

TEST(CalibrationRulesTest, MomentShownWhileCalibrating)
{
    const TRationalRate period60(60);
    // Sample index: truncated, 0 before the data, the last sample from the end on.
    // Sample 60 starts at exactly 1000 ms (floating point once showed 59 there).
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(1000, period60, 600, 10000), 60);
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(999, period60, 600, 10000), 59);
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(1017, period60, 600, 10000), 61);
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(-250, period60, 600, 10000), 0);
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(10000, period60, 600, 10000), 599);
    EXPECT_EQ(TCalibrationRules::SampleIndexAt(25000, period60, 600, 10000), 599);
    // Video starting at 1000 ms, 40 ms per frame, 250 frames.
    EXPECT_EQ(TCalibrationRules::VideoFrameAt(990, 1000, TRationalRate(25), 250), 0);
    EXPECT_EQ(TCalibrationRules::VideoFrameAt(959, 1000, TRationalRate(25), 250), -1);
    EXPECT_EQ(TCalibrationRules::VideoFrameAt(1080, 1000, TRationalRate(25), 250), 2);
    EXPECT_EQ(TCalibrationRules::VideoFrameAt(10999, 1000, TRationalRate(25), 250), 249);
    EXPECT_EQ(TCalibrationRules::VideoFrameAt(11000, 1000, TRationalRate(25), 250), -1);
}

} // namespace
