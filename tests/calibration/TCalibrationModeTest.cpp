/*
 * Tests calibration mode over a plain picture control. StartOn sizes and shows the widget,
 * connects the mode's OnRescale, OnCompose and OnShow callbacks to fixture fields that count calls
 * and keep the latest calibration and shown image, and then starts the mode on the 640x480 player
 * size. The tests then drag the overlay, resize the control, press keys or paint, and compare the
 * reported calibration, the overlay's frame and the shown pixels. The last test replaces the
 * callbacks with real eye-data scaling and frame composition, so it checks the whole chain.
 */
#include "player/TCalibrationMode.h"
#include "core/TCalibrationRules.h"
#include "core/TFrameComposer.h"
#include "eyedata/TEyedatContainer.h"
#include "player/TCalibrationOverlay.h"
#include "tests/support/TEyedatWriter.h"

#include <QTemporaryDir>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Player picture size. Every calibration and expected frame in these tests is in these player
// pixels, whatever the control's size.
const QSize Player(640, 480);

// A picture control of the given size with calibration mode over it, counting
// what the mode asks of the window.
class CalibrationModeTest : public ::testing::Test
{
protected:
    // The callbacks are set before Start because Start already composes once; the first test
    // expects FComposes to be 1 straight after it.
    void StartOn(QSize control, TCalibration calibration = TCalibrationRules::WholePicture(Player))
    {
        FControl.resize(control);
        FControl.show();
        FCalibration = calibration;
        // FCalibration is overwritten by every rescale, so after a drag it holds what the mode
        // reported back, not what the test passed in.
        FMode.OnRescale = [this](const TCalibration& c) {
            FCalibration = c;
            ++FRescales;
        };
        // A flat dark green fill lets the tests tell the composition apart from the white text
        // boxes drawn over it.
        FMode.OnCompose = [this](QImage& picture) {
            picture.fill(Qt::darkGreen);
            ++FComposes;
        };
        FMode.OnShow = [this](const QImage& picture) { FShown = picture; };
        FMode.Start(&FControl, Player, FCalibration);
    }

    TCalibrationOverlay* Overlay() const { return FMode.Overlay(); }

    // Presses at `from` and releases at `to`, both in control pixels, passing
    // the midway point, as a hand on the mouse would.
    void Drag(QPoint from, QPoint to)
    {
        // The given points are in control pixels and are mapped into the overlay's own
        // coordinates, because the events go to the overlay. The midpoint uses integer division,
        // so dragging from (1,1) to (11,11) moves through (6,6).
        TCalibrationOverlay* overlay = Overlay();
        QTest::mousePress(overlay, Qt::LeftButton, {}, overlay->mapFromParent(from));
        QTest::mouseMove(overlay, overlay->mapFromParent((from + to) / 2));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, overlay->mapFromParent(to));
    }

    QWidget FControl;
    TCalibrationMode FMode;
    TCalibration FCalibration;
    QImage FShown;
    int FRescales = 0;
    int FComposes = 0;
};

TEST_F(CalibrationModeTest, StartingFramesTheWholePictureAndShowsItsTexts)
{
    StartOn(Player);
    ASSERT_TRUE(FMode.Active());
    EXPECT_EQ(Overlay()->Location(), QRectF(0, 0, 640, 480));
    EXPECT_EQ(FCalibration, (TCalibration{0, 0, 640, 480}));
    EXPECT_EQ(FComposes, 1);
    ASSERT_EQ(FShown.size(), Player);
    // The text boxes start at (10,10), as the rules test also checks, so that pixel is white while
    // (300,300) keeps the composition's green.
    EXPECT_EQ(FShown.pixel(10, 10), qRgb(255, 255, 255)) << "texts written over the composition";
    EXPECT_EQ(FShown.pixel(300, 300), QColor(Qt::darkGreen).rgb());
}

TEST_F(CalibrationModeTest, DraggingHandlesAndInsideChangesTheCalibration)
{
    struct Case
    {
        const char* what;
        QSize control;
        QPoint from, to;
        TCalibration expected;
    };
    // Worked case for the wide control: a 1280x480 control shows the 640x480 picture unscaled from
    // x=320, so control (321,1) is picture (1,1) and a 10-pixel drag moves the corner to (10,10).
    // In the tall 1280x1600 control the picture is doubled to 1280x960 and starts at
    // y=(1600-960)/2=320, so (2,322) is picture (1,1) and a 20-pixel drag is 10 picture pixels.
    const Case cases[] = {
        {"top left corner 10 right and down", Player, {1, 1}, {11, 11}, {10, 10, 630, 470}},
        {"bottom right corner", Player, {639, 479}, {600, 400}, {0, 0, 601, 401}},
        {"right edge only", Player, {639, 240}, {619, 100}, {0, 0, 620, 480}},
        {"top edge only", Player, {320, 1}, {100, 31}, {0, 30, 640, 450}},
        {"inside moves without resizing", Player, {320, 240}, {345, 225}, {25, -15, 640, 480}},
        {"past the opposite edge stops at size 1", Player, {1, 1}, {900, 700}, {639, 479, 1, 1}},
        {"a control twice the size halves the step", QSize(1280, 960), {2, 2}, {22, 42}, {10, 20, 630, 460}},
        {"a wide control shows the frame between bars", QSize(1280, 480), {321, 1}, {331, 11}, {10, 10, 630, 470}},
        {"a tall control, twice the size, above and below", QSize(1280, 1600), {2, 322}, {22, 342},
         {10, 10, 630, 470}},
    };
    for (const Case& c : cases) {
        // The fixture's mode is reused across cases, so each case stops it and starts it again at
        // the whole picture before dragging.
        FMode.Stop();
        StartOn(c.control);
        Drag(c.from, c.to);
        EXPECT_EQ(FCalibration, c.expected) << c.what;
        // The value reported through OnRescale and the mode's own stored calibration must agree.
        EXPECT_EQ(FMode.Calibration(), c.expected) << c.what;
    }
}

TEST_F(CalibrationModeTest, PressOutsideTheFrameReachesThePictureControl)
{
    // The frame spans 100..300 in both axes. HandleAt names nothing at (50,50), the inside at
    // (200,200) and the corner at (300,300). Because the overlay's geometry does not cover
    // (50,50), a click there lands on the control, and the rescale count must not change.
    StartOn(Player, {100, 100, 200, 200});
    const int rescales = FRescales;
    EXPECT_EQ(Overlay()->HandleAt(QPointF(50, 50)), TCalibrationOverlay::THandle::None);
    EXPECT_EQ(Overlay()->HandleAt(QPointF(200, 200)), TCalibrationOverlay::THandle::Inside);
    EXPECT_EQ(Overlay()->HandleAt(QPointF(300, 300)), TCalibrationOverlay::THandle::BottomRight);
    EXPECT_FALSE(Overlay()->geometry().contains(QPoint(50, 50)));
    QTest::mouseClick(&FControl, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(FRescales, rescales);
    EXPECT_EQ(FCalibration, (TCalibration{100, 100, 200, 200}));
}

TEST_F(CalibrationModeTest, ResizingTheControlKeepsTheCalibration)
{
    StartOn(Player, {30, 40, 320, 240});
    for (QSize size : {QSize(1280, 960), QSize(333, 517), QSize(640, 480)}) {
        FControl.resize(size);
        // The resize event is delivered only when events are processed. The mode must then move
        // the overlay while keeping the calibration in player pixels.
        QCoreApplication::processEvents();
        EXPECT_EQ(FMode.Calibration(), (TCalibration{30, 40, 320, 240})) << size.width();
        const QRectF frame = Overlay()->ControlRect();
        // The frame's left edge scales with the shown width: at 1280 wide it is 60, and at 333
        // wide, where bars sit above and below, it is 30*333/640.
        EXPECT_NEAR(frame.left(), 30.0 * size.width() / 640, 1e-9);
        EXPECT_TRUE(Overlay()->geometry().contains(frame.toRect())) << "the frame follows the control";
    }
}

TEST_F(CalibrationModeTest, ArrowKeysMoveTheFrameOnlyInCalibrationMode)
{
    TCalibration calibration{5, 5, 100, 100};
    // Before Start the key is reported as unused and the calibration is left untouched.
    EXPECT_FALSE(FMode.MoveCalibration(Qt::Key_Left, calibration)) << "mode off";
    EXPECT_EQ(calibration, (TCalibration{5, 5, 100, 100}));

    StartOn(Player, calibration);
    const int composes = FComposes;
    // Left and Down each move the offset by one pixel, giving (4,6), and each composes once, which
    // is why the count rises by 2. Home is not a move key, so it composes nothing.
    EXPECT_TRUE(FMode.MoveCalibration(Qt::Key_Left, calibration));
    EXPECT_TRUE(FMode.MoveCalibration(Qt::Key_Down, calibration));
    EXPECT_FALSE(FMode.MoveCalibration(Qt::Key_Home, calibration));
    EXPECT_EQ(calibration, (TCalibration{4, 6, 100, 100}));
    EXPECT_EQ(Overlay()->Location(), QRectF(4, 6, 100, 100));
    EXPECT_EQ(FCalibration, calibration) << "every step rescales through the frame";
    EXPECT_EQ(FComposes, composes + 2);
}

TEST_F(CalibrationModeTest, PaintingDoesNotRunInsideItself)
{
    StartOn(Player);
    // OnShow calls back into painting. A nested call must compose nothing, so one outer paint adds
    // exactly one composition.
    FMode.OnShow = [this](const QImage&) { FMode.CalibrationLayerPaint(); };
    const int composes = FComposes;
    FMode.CalibrationLayerPaint();
    EXPECT_EQ(FComposes, composes + 1);
    FMode.CalibrationLayerPaint();
    EXPECT_EQ(FComposes, composes + 2) << "the guard is released afterwards";
}

TEST_F(CalibrationModeTest, StoppingRemovesFrameAndPicture)
{
    StartOn(Player);
    // The QPointer turns null when the overlay object is destroyed, which shows that Stop deletes
    // it rather than hiding it.
    QPointer<TCalibrationOverlay> overlay = Overlay();
    FMode.Stop();
    EXPECT_FALSE(FMode.Active());
    EXPECT_TRUE(overlay.isNull());
    EXPECT_TRUE(FMode.Picture().isNull());
    // FComposes stays at the single composition made by Start.
    FMode.CalibrationLayerPaint();
    EXPECT_EQ(FComposes, 1) << "nothing composed once off";
}

// The whole chain the window runs: the frame's new size rescales the samples,
// and the composition draws them shifted by the new offset.
TEST_F(CalibrationModeTest, DraggedFrameMovesTheGazeOnThePicture)
{
    QTemporaryDir dir;
    const QString recording = dir.filePath("centre.eyd");
    TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
    writer.AddSegment({{130, 120, 10}, {130, 120, 10}, {130, 120, 10}});
    writer.Save(recording.toStdString());
    TEyedatContainer eyedata;
    eyedata.Open(recording.toStdString());
    TFrameComposer composer;
    TCompositionInput input;
    input.Eyedata = &eyedata;

    StartOn(Player);
    FMode.OnRescale = [&](const TCalibration& c) {
        // Samples recorded in a 260x240 space are scaled to the frame's size; at the whole 640x480
        // picture, (130,120) becomes (320,240), the centre.
        eyedata.ScaleEyedata(260, 240, c.Width, c.Height);
        input.Calibration = c;
    };
    FMode.OnCompose = [&](QImage& picture) {
        composer.DrawBackground(picture, -1, input);
        composer.DrawEyedat(picture, 0, input, nullptr, true);
    };
    FMode.CalibrationLayerPaint();
    EXPECT_EQ(FShown.pixel(320, 240), qRgb(255, 0, 0)) << "the centre sample at the picture's centre";

    Drag({1, 1}, {11, 11});
    // 130 * 630 / 260 = 315 and 120 * 470 / 240 = 235, then the offset of 10.
    EXPECT_EQ(input.Calibration, (TCalibration{10, 10, 630, 470}));
    EXPECT_EQ(FShown.pixel(325, 245), qRgb(255, 0, 0));
    EXPECT_EQ(FShown.pixel(320, 240), qRgb(255, 255, 255)) << "nothing left at the old place";
}

} // namespace
