/*
 * Tests TRecordingSession on real files in a temporary directory: SetUp writes a 60 Hz eye-data
 * file and a 2 s, 10 fps red AVI, and one test adds a PNG still picture. Open passes the
 * parameters and then opens the eye data before the background. The tests check the calibration,
 * the listed files, the timeline TPlaybackController builds from the session, the video frame at
 * an offset, the export plan's inputs, what dropping the background removes, and that Close resets
 * the session.
 */
#include "core/TRecordingSession.h"
#include "core/TPlaybackController.h"
#include "eyedata/TEyedatContainer.h"
#include "tests/support/TEyedatWriter.h"
#include "video/TAviReader.h"
#include "video/TAviWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class RecordingSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TEyedatWriter eyedat = TEyedatWriter::ThreeItems(60);
        // 121 records give the 120 samples the timeline expects, since the last record closes the
        // segment, and 120 samples at 60 Hz last 2000 ms.
        eyedat.AddSegment(std::vector<std::array<uint32_t, 3>>(121, {320, 240, 40}));
        eyedat.Save(Path("rec.eyd").toStdString());

        TAviWriter video; // 10 frames per second, 2 s
        video.StartStream(Path("scene.avi"), 1, 10, 0, 16, 12);
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int n = 0; n < 20; ++n)
            video.AddBmpToStream(picture, n);
        video.Close();

        Recording.EyedatFilename = Path("rec.eyd");
        Recording.VideoChosen = true;
        Recording.AVIVideoFilename = Path("scene.avi");
        Recording.EyedatSize = {640, 480};
        Recording.PlayerSize = {320, 240};
    }

    QString Path(const QString& name) const { return QDir(Dir.path()).filePath(name); }

    void Open()
    {
        Session.SetParameters(Recording);
        Session.OpenEyedata();
        Session.OpenBackground();
    }

    QTemporaryDir Dir;
    TRecordingParameters Recording;
    TRecordingSession Session;
};
} // namespace

TEST_F(RecordingSession, OpensTheVideoAndShowsItAtItsOffset)
{
    Open();
    EXPECT_EQ(Session.Calibration(), (TCalibration{0, 0, 320, 240}));
    EXPECT_EQ(Session.Parameters().Files(), (QStringList{Path("rec.eyd"), Path("scene.avi")}));
    // Playback takes the recording's times from it.
    TPlaybackController playback;
    playback.Load(TPlaybackController::TimelineOf(Session));
    EXPECT_EQ(playback.Timeline(), (TPlaybackController::TTimeline{2000, TRationalRate(60), 120, true, 2000}));
    // 1010 × 60 / 1000 = 60.6, which truncates to sample 60.
    EXPECT_EQ(playback.SampleIndexAt(1010), 60);
    EXPECT_EQ(Session.CompositionInput({}).Video, &Session.Video());
    EXPECT_EQ(Session.CompositionInput({}).Picture, nullptr);

    // With the video starting at 1000 ms and 10 frames per second, 500 ms gives (500 - 1000) / 100
    // = -5 and 1250 gives 2.5, truncated to 2. 9000 would be frame 80 and is held at frame 19, the
    // last of 20.
    for (const auto& [time, frame] : {std::pair{500, -5}, {1000, 0}, {1250, 2}, {9000, 19}})
        EXPECT_EQ(Session.VideoFrameAt(time, 1000), frame) << time;
    // The arguments arrive as frame rate 25, a selected range from 100 to 900, and the AVI start
    // 1000.
    const TExportPlan::TInput plan = Session.ExportPlan(25, true, 100, 900, 1000);
    EXPECT_TRUE(plan.AviEnabled);
    EXPECT_EQ(plan.AviStart, 1000);
    EXPECT_EQ(plan.VideoRate, TRationalRate(10));
    EXPECT_EQ(plan.FrameRate, 25);
    EXPECT_EQ(plan.Count, Session.Eyedata().Count());
    EXPECT_TRUE(plan.SelectedRange);
    EXPECT_EQ(plan.RangeStart, 100);
    EXPECT_EQ(plan.RangeEnd, 900);
}

TEST_F(RecordingSession, GoesOnWithoutABackgroundAndClosesToNothing)
{
    Open();
    // Without a background, frame lookups give -1, export has no AVI, and only the eye-data file
    // is listed.
    Session.DropBackground();
    EXPECT_FALSE(Session.VideoShown());
    EXPECT_EQ(Session.VideoFrameAt(0, 0), -1);
    EXPECT_FALSE(Session.ExportPlan(25, false, 0, 0).AviEnabled);
    EXPECT_EQ(Session.CompositionInput({}).Video, nullptr);
    EXPECT_EQ(Session.Parameters().Files(), QStringList{Path("rec.eyd")});

    Session.Close();
    EXPECT_EQ(Session.Parameters(), TRecordingParameters());
    EXPECT_FALSE(Session.Eyedata().Active());
}

TEST_F(RecordingSession, OpensAStillPictureReadyForDrawing)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path("scene.png")));
    Recording.VideoChosen = false;
    Recording.BitmapChosen = true;
    Recording.BitmapFilename = Path("scene.png");
    Open();
    const QImage* shown = Session.CompositionInput({}).Picture;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(8, 6));
    // The RGB32 file is converted to premultiplied ARGB32 for drawing.
    EXPECT_EQ(shown->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Session.CompositionInput({}).Video, nullptr);
    EXPECT_EQ(Session.VideoFrameAt(0, 0), -1);
}

// The ruler marks where the samples have no pupil, in the recording's times.
TEST_F(RecordingSession, TimelineNamesTheStretchesWithoutAPupil)
{
    TEyedatWriter eyedat = TEyedatWriter::ThreeItems(60);
    std::vector<std::array<uint32_t, 3>> samples(99, {320, 240, 40});
    for (const int lost : {0, 30, 31, 32, 33, 34, 35, 90, 91, 92})
        samples[size_t(lost)][2] = 0;
    eyedat.AddSegment(samples);
    eyedat.Save(Path("lost.eyd").toStdString());
    Recording.EyedatFilename = Path("lost.eyd");
    Recording.VideoChosen = false;
    Open();
    using TSpan = TPlaybackController::TTimeSpan;
    // A sample counts as lost when its third item is 0. Each span runs from the first lost
    // sample's start to the start of the sample after the last one: samples 30 to 35 give 500 to
    // 600, and samples 90 to 92 give 1500 to 1550.
    EXPECT_EQ(TPlaybackController::TimelineOf(Session).InvalidSpans,
              (std::vector<TSpan>{{0, 17}, {500, 600}, {1500, 1550}}));
}
