#include "core/TScanPath.h"
#include "core/TFrameComposer.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "tests/support/TGazeScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The smallest rectangle holding every pixel where the two pictures differ.
QRect ChangedPixels(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

class ScanPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three fixations on single points at 60 samples per second, far jumps around them.
        const TGazeScript gaze = TGazeScript()
                                     .Fixate(100, 100, 30, 0, 0) // samples 0..29, 500 ms
                                     .Jump(6)
                                     .Fixate(300, 200, 24, 0, 0) // 36..59, 400 ms
                                     .Jump(6)
                                     .Fixate(500, 350, 60, 0, 0) // 66..125, 1000 ms
                                     .Jump(200);
        gaze.Save(Dir.filePath("gaze.eyd").toStdString(), 60);
        Eyedata.Open(Dir.filePath("gaze.eyd").toStdString());
        // The eye data's 640 x 480 onto half of it, moved by (10, 20).
        Eyedata.ScaleEyedata(640, 480, 320, 240);
        Fixations = TFixationDetector::Detect(Eyedata, 25, 100);
        Input.Eyedata = &Eyedata;
        Input.EyedatSize = {640, 480};
        Input.Calibration = {10, 20, 320, 240};
    }

    // The pixels the scan path changes in the composition of sample `index`.
    QRect ScanPathPixels(int index)
    {
        QImage without(340, 260, QImage::Format_RGB32);
        Input.Fixations = nullptr;
        Composer.DrawBackground(without, -1, Input);
        Composer.DrawEyedat(without, index, Input, nullptr, false);
        QImage with(340, 260, QImage::Format_RGB32);
        Input.Fixations = &Fixations;
        Composer.DrawBackground(with, -1, Input);
        Composer.DrawEyedat(with, index, Input, nullptr, false);
        return ChangedPixels(without, with);
    }

    QTemporaryDir Dir;
    TEyedatContainer Eyedata;
    std::vector<TFixation> Fixations;
    TCompositionInput Input;
    TFrameComposer Composer;
};

TEST_F(ScanPathTest, DrawsTheFixationsInsideTheTrailWindowWhereTheGazeRested)
{
    // Centres (60, 70), (160, 120), (260, 195); radii 13, 12 and 19 for 500, 400
    // and 1000 ms; 9 for the third's first 250 ms.
    struct TCase
    {
        const char* name;
        int index;
        int drawLength;
        bool drawAll;
        QRect expected;
    };
    const TCase cases[] = {
        {"all three in the 2 s before sample 125", 125, 2, false, QRect(QPoint(47, 57), QPoint(279, 214))},
        {"the third as long as it has lasted", 80, 2, false, QRect(QPoint(47, 57), QPoint(269, 204))},
        {"only the third reaches into 1 s before sample 170", 170, 1, false, QRect(QPoint(241, 176), QPoint(279, 214))},
        {"none in the 2 s before sample 300", 300, 2, false, QRect()},
        {"all of them with draw all", 300, 2, true, QRect(QPoint(47, 57), QPoint(279, 214))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input.Settings.DrawLength = c.drawLength;
        Input.Settings.DrawAll = c.drawAll;
        const QRect changed = ScanPathPixels(c.index);
        if (c.expected.isNull()) {
            EXPECT_TRUE(changed.isNull());
            continue;
        }
        // Where a circle's edge meets the trail of the same colour it may not change.
        for (int d : {changed.left() - c.expected.left(), changed.top() - c.expected.top(),
                      changed.right() - c.expected.right(), changed.bottom() - c.expected.bottom()})
            EXPECT_LE(std::abs(d), 1) << "changed " << changed.left() << "," << changed.top() << " - "
                                      << changed.right() << "," << changed.bottom();
    }
}

TEST(ScanPath, CircleAreaGrowsWithTheDuration)
{
    const std::pair<double, int> cases[] = {{20, 3}, {100, 6}, {400, 12}, {1000, 19}, {1e6, 60}};
    for (const auto& [duration, radius] : cases)
        EXPECT_EQ(TScanPath::Radius(duration), radius) << duration;
}

} // namespace
