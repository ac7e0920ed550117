#include "PlayerTestSupport.h"

#include "core/TFrameComposer.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {
constexpr int32_t White = 0xFFFFFF, Green = 0x008000, Yellow = 0x00FFFF, Blue = 0xFF0000, Red = 0x0000FF;

class FrameComposerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sample k lies at (k, 50), so a trail from a to b covers x = a .. b on row 50.
        Eyedata.Open(WriteRecording(Dir.filePath("line.eyd"), 60, LineSamples(600)).toStdString());
        Input.Eyedata = &Eyedata;
        Input.Settings.LineColor = Green;
        Input.Settings.CurrentPointColor = Yellow;
        Input.Calibration = {0, 0, 640, 480};
    }

    QRgb Compose(int index, QPoint at)
    {
        Composer.DrawBackground(Picture, -1, Input);
        Composer.DrawEyedat(Picture, index, Input, &Indicator, true);
        return Picture.pixel(at);
    }

    QTemporaryDir Dir;
    TEyedatContainer Eyedata;
    TCompositionInput Input;
    TFrameComposer Composer;
    QImage Picture{640, 480, QImage::Format_RGB32};
    QImage Indicator{22, 22, QImage::Format_RGB32};
};

TEST_F(FrameComposerTest, TrailRunsOverTheLengthAndEndsInTheCurrentPoint)
{
    struct Case
    {
        int index;
        bool drawAll;
        int x;
        QRgb colour;
    };
    // 2 s at 60 samples per second: the trail of index 500 runs through samples 380 to 500.
    for (const Case& c : {Case{500, false, 379, qRgb(255, 255, 255)}, Case{500, false, 380, qRgb(0, 128, 0)},
                          Case{500, false, 494, qRgb(0, 128, 0)}, Case{500, false, 500, qRgb(255, 255, 0)},
                          Case{500, true, 0, qRgb(0, 128, 0)}, Case{500, true, 379, qRgb(0, 128, 0)},
                          Case{0, false, 0, qRgb(255, 255, 0)}, Case{0, false, 6, qRgb(255, 255, 255)}}) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " x " << c.x << " all " << c.drawAll);
        Input.Settings.DrawAll = c.drawAll;
        EXPECT_EQ(Compose(c.index, QPoint(c.x, 50)), c.colour);
    }
    // The disc of radius 5 around the current point, above and below the trail.
    Input.Settings.DrawAll = false;
    EXPECT_EQ(Compose(500, QPoint(500, 46)), qRgb(255, 255, 0));
    EXPECT_EQ(Picture.pixel(500, 53), qRgb(255, 255, 0));
    EXPECT_EQ(Picture.pixel(500, 44), qRgb(255, 255, 255));
    EXPECT_EQ(Picture.pixel(500, 56), qRgb(255, 255, 255));
}

TEST_F(FrameComposerTest, IndexOutsideTheDataGivesBackgroundOnly)
{
    Input.Settings.BackgroundColor = Blue;
    Input.Settings.PupilBackground = Red;
    for (int index : {-1, 600}) {
        SCOPED_TRACE(index);
        Compose(index, {});
        EXPECT_EQ(Picture, [] {
            QImage blue(640, 480, QImage::Format_RGB32);
            blue.fill(qRgb(0, 0, 255));
            return blue;
        }());
        EXPECT_EQ(Indicator.pixel(11, 11), qRgb(255, 0, 0));
    }
}

TEST_F(FrameComposerTest, CalibrationOffsetsMoveTheOverlay)
{
    Input.Calibration = {10, -5, 640, 480};
    // Sample 100 lies at (100, 50).
    EXPECT_EQ(Compose(100, QPoint(110, 45)), qRgb(255, 255, 0));
    EXPECT_EQ(Picture.pixel(100, 52), qRgb(255, 255, 255));
}

TEST_F(FrameComposerTest, SlantedTrailIsConnectedAndClippedAtTheEdges)
{
    Eyedata.Open(WriteRecording(Dir.filePath("zigzag.eyd"), 60, {{0, 0, 1}, {100, 100, 1}, {300, 0, 1}}).toStdString());
    Input.Settings.CurrentPointSize = 1;
    for (QPoint on : {QPoint(0, 0), QPoint(50, 50), QPoint(99, 99), QPoint(100, 100), QPoint(200, 50), QPoint(298, 1)})
        EXPECT_EQ(Compose(2, on), qRgb(0, 128, 0)) << on.x() << "," << on.y();
    EXPECT_EQ(Picture.pixel(51, 50), qRgb(255, 255, 255));

    Input.Calibration = {-200, 400, 640, 480};
    // The trail now runs from off the picture to (100, 400) and enters it at (0, 450).
    EXPECT_EQ(Compose(2, QPoint(0, 450)), qRgb(0, 128, 0));
    EXPECT_EQ(Picture.pixel(50, 425), qRgb(0, 128, 0));
    EXPECT_EQ(Picture.pixel(0, 400), qRgb(255, 255, 255));
}

TEST_F(FrameComposerTest, WideTrailAndPointSizeFollowTheSettings)
{
    Input.Settings.LineWidth = 5;
    Input.Settings.CurrentPointSize = 10;
    EXPECT_EQ(Compose(500, QPoint(420, 52)), qRgb(0, 128, 0));
    EXPECT_EQ(Picture.pixel(420, 55), qRgb(255, 255, 255));
    EXPECT_EQ(Picture.pixel(500, 41), qRgb(255, 255, 0));
}

TEST_F(FrameComposerTest, PupilIndicatorShowsThePupilOfTheSample)
{
    Input.Settings.PupilColor = Red;
    Input.Settings.PupilBackground = 0;
    // Pupil values run k mod 100, so the largest is 99.
    Compose(99, {});
    EXPECT_EQ(Indicator.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_EQ(Indicator.pixel(11, 2), qRgb(255, 0, 0));
    Compose(0, {});
    EXPECT_EQ(Indicator.pixel(11, 11), qRgb(0, 0, 0));
    Compose(50, {});
    EXPECT_EQ(Indicator.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_EQ(Indicator.pixel(11, 2), qRgb(0, 0, 0));

    // Without the pupil flag only the background shows.
    Composer.DrawEyedat(Picture, 99, Input, &Indicator, false);
    EXPECT_EQ(Indicator.pixel(11, 11), qRgb(0, 0, 0));

    EXPECT_EQ(TFrameComposer::PupilDiscDiameter(5, 0, 22), 0);
    EXPECT_EQ(TFrameComposer::PupilDiscDiameter(-3, 10, 22), 0);
    EXPECT_EQ(TFrameComposer::PupilDiscDiameter(5, 10, 22), 11);
}

TEST_F(FrameComposerTest, StillPictureIsStretchedOrShownAtItsOwnSize)
{
    QImage still(320, 240, QImage::Format_RGB32);
    still.fill(qRgb(0, 0, 255));
    still.setPixel(0, 0, qRgb(255, 0, 0));
    Input.Picture = &still;
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        Input.Settings.StrechBitmap = stretch;
        Composer.DrawBackground(Picture, 5, Input);
        EXPECT_EQ(Picture.pixel(319, 239), qRgb(0, 0, 255));
        EXPECT_EQ(Picture.pixel(639, 479), stretch ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
        // Nearest-pixel stretching doubles the corner pixel without smoothing.
        EXPECT_EQ(Picture.pixel(1, 1), stretch ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        EXPECT_EQ(Picture.pixel(2, 2), qRgb(0, 0, 255));
    }
}

TEST_F(FrameComposerTest, VideoFramesOnlyWithinTheVideoAndAlwaysStretched)
{
    TAviReader video;
    video.Open(WriteColourVideo(Dir.filePath("red.avi"), "red", 160, 120, 10, 25));
    Input.Video = &video;
    Input.Settings.StrechBitmap = false;
    struct Case
    {
        int frame;
        bool video;
    };
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.frame);
        Composer.DrawBackground(Picture, c.frame, Input);
        const QColor corner = Picture.pixelColor(639, 479);
        if (c.video)
            EXPECT_TRUE(corner.red() > 200 && corner.green() < 60 && corner.blue() < 60) << corner.name().toStdString();
        else
            EXPECT_EQ(corner, QColor(Qt::white));
    }
}
// A walk that crosses itself, rests, and runs off the picture and back.
std::vector<TSample> Walk(int count, uint32_t seed)
{
    std::vector<TSample> samples;
    uint32_t state = seed, x = 320, y = 240;
    for (int k = 0; k < count; ++k) {
        state = state * 1664525 + 1013904223;
        if (state % 7 != 0) { // else a sample where the last one was
            x = (x + state % 61 + 640 - 30) % 700;
            y = (y + (state >> 8) % 45 + 480 - 22) % 520;
        }
        samples.push_back({x, y, 10});
    }
    return samples;
}

// Whether every pixel where the pictures differ has its colour in the other
// picture within one pixel: the shapes they show are at most a pixel apart.
bool WithinAPixel(const QImage& a, const QImage& b)
{
    const auto near = [](const QImage& picture, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.valid(x + dx, y + dy) && picture.pixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && (!near(b, x, y, a.pixel(x, y)) || !near(a, x, y, b.pixel(x, y))))
                return false;
    return true;
}

// The pixels where the pictures differ, each no farther than `reach` from one of `points`.
bool DifferOnlyNear(const QImage& a, const QImage& b, const std::vector<QPoint>& points, int reach)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) &&
                std::none_of(points.begin(), points.end(), [&](QPoint p) {
                    return std::abs(p.x() - x) <= reach && std::abs(p.y() - y) <= reach;
                }))
                return false;
    return true;
}

// Kept between compositions, the trail from the first sample has the pixels of
// drawing it whole (within a pixel at the joins of a wide trail's pieces): step
// by step, after jumps either way and after each thing it is drawn from changes.
TEST_F(FrameComposerTest, DrawAllTrailKeptBetweenFramesIsTheWholeTrail)
{
    Eyedata.Open(WriteRecording(Dir.filePath("walk.eyd"), 60, Walk(600, 1)).toStdString());
    QImage still(320, 240, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x)
            still.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    Input.Picture = &still;
    Input.Settings.DrawAll = true;
    auto compose = [this](TFrameComposer& composer, const TCompositionInput& input, int index) {
        composer.DrawBackground(Picture, -1, input);
        composer.DrawEyedat(Picture, index, input, nullptr, false);
        return Picture;
    };
    TFrameComposer kept;
    auto expectWhole = [&](int index) {
        SCOPED_TRACE(index);
        const QImage composed = compose(kept, Input, index);
        TFrameComposer fresh;
        EXPECT_TRUE(composed == compose(fresh, Input, index)) << "from scratch";
        // Drawn whole, as a trail long enough to reach back to the first sample.
        TCompositionInput whole = Input;
        whole.Settings.DrawAll = false;
        whole.Settings.DrawLength = 100;
        if (Input.Settings.LineWidth == 1)
            EXPECT_TRUE(composed == compose(fresh, whole, index)) << "drawn whole";
        else
            EXPECT_TRUE(WithinAPixel(composed, compose(fresh, whole, index))) << "drawn whole";
    };
    struct Step
    {
        const char* what;
        std::vector<int> indexes;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"in order", {0, 1, 2, 3, 10, 11, 12, 40}, {}},
        {"forward by far", {300, 301}, {}},
        {"back", {120, 121}, {}},
        {"line colour", {130}, [&] { Input.Settings.LineColor = Blue; }},
        {"wider, then 1 pixel again", {140, 150}, [&] { Input.Settings.LineWidth = 3; }},
        {"", {160}, [&] { Input.Settings.LineWidth = 1; }},
        {"a frame without draw all between",
         {180},
         [&] {
             Input.Settings.DrawAll = false;
             compose(kept, Input, 170);
             Input.Settings.DrawAll = true;
         }},
        {"calibration",
         {190},
         [&] {
             Input.Calibration = {7, -4, 600, 450};
         }},
        {"another recording",
         {200},
         [&] { Eyedata.Open(WriteRecording(Dir.filePath("other.eyd"), 60, Walk(600, 2)).toStdString()); }},
        {"picture size", {210}, [&] { Picture = QImage(700, 520, QImage::Format_RGB32); }},
        {"wide, along and across its pieces", {220, 250, 256, 257, 300, 290}, [&] { Input.Settings.LineWidth = 4; }},
        {"the last sample", {599}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change)
            step.change();
        for (int index : step.indexes)
            expectWhole(index);
    }
}
// A wide draw-all trail is drawn in pieces of fixed samples: any frame of it
// is the same whatever frames came before, and it differs from the whole path
// only where two pieces join, by at most a pixel.
TEST_F(FrameComposerTest, WideDrawAllTrailDiffersFromTheWholePathOnlyAtJoins)
{
    Eyedata.Open(WriteRecording(Dir.filePath("walk.eyd"), 60, Walk(600, 3)).toStdString());
    Input.Settings.DrawAll = true;
    Input.Settings.CurrentPointSize = 0;
    auto compose = [this](TFrameComposer& composer, const TCompositionInput& input, int index) {
        composer.DrawBackground(Picture, -1, input);
        composer.DrawEyedat(Picture, index, input, nullptr, false);
        return Picture;
    };
    for (int width : {2, 3, 6, 10}) {
        Input.Settings.LineWidth = width;
        TCompositionInput whole = Input;
        whole.Settings.DrawAll = false;
        whole.Settings.DrawLength = 100;
        TFrameComposer kept;
        for (int index : {0, 5, 63, 64, 65, 130, 129, 400, 599}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " index " << index);
            const QImage composed = compose(kept, Input, index);
            TFrameComposer fresh;
            EXPECT_TRUE(composed == compose(fresh, Input, index)) << "from scratch";
            const QImage path = compose(fresh, whole, index);
            std::vector<QPoint> joins;
            for (int k = TTrailLayer::PieceSamples; k < index; k += TTrailLayer::PieceSamples)
                joins.push_back(Input.SamplePoint(k));
            EXPECT_TRUE(WithinAPixel(composed, path));
            EXPECT_TRUE(DifferOnlyNear(composed, path, joins, width / 2 + 2));
        }
    }
}
} // namespace
