#include "core/TSwarmJob.h"
#include "core/TSwarmColours.h"
#include "tests/study/GroupFixtures.h"
#include "tests/support/FileChecks.h"
#include "video/TAviReader.h"

#include <gtest/gtest.h>

namespace {

class SwarmJobTest : public ::testing::Test
{
protected:
    TSwarmOptions Options(const QString& output) const
    {
        TSwarmOptions options;
        options.Output = FFiles.Path(output);
        options.List = FFiles.List;
        options.Recording.VideoChosen = true;
        options.Recording.AVIVideoFilename = FFiles.Scene;
        options.Recording.PlayerSize = QSize(GroupFixtures::Width, GroupFixtures::Height);
        options.FrameRate = 25;
        options.TrailMs = 0;
        return options;
    }

    TExportEngine::TResult Write(const TSwarmOptions& options, TJobReporter& reporter) const
    {
        TSwarmJob job(options, TEnvironmentSettings());
        job.Run(reporter);
        return job.Result();
    }

    TExportEngine::TResult Write(const TSwarmOptions& options) const
    {
        TJobReporter reporter;
        return Write(options, reporter);
    }

    GroupFixtures FFiles;
};

// Frame k of 25 a second shows 40 k ms of the video, each participant where
// the eye data at that time plus the row's offset puts them.
TEST_F(SwarmJobTest, EachFrameShowsEveryParticipantWhereItsOffsetPutsIt)
{
    const TExportEngine::TResult result = Write(Options("swarm.avi"));
    EXPECT_EQ(result.FramesWritten, 75);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(AviFixtures::ProbeVideo(FFiles.Path("swarm.avi")).Frames, 75);

    TAviReader video;
    video.Open(FFiles.Path("swarm.avi"));
    ASSERT_EQ(video.FrameCount(), 75);
    const QRgb anna = TSwarmColours::Of(0).rgb(), ben = TSwarmColours::Of(1).rgb(), carl = TSwarmColours::Of(2).rgb();
    struct TCase
    {
        int frame;
        QPoint place;
        std::optional<QRgb> colour; // none: the grey scene
    };
    const TCase cases[] = {
        {5, {100, 100}, anna},   {5, {100, 160}, ben},   {5, {280, 210}, std::nullopt},
        // Ben's move comes at 500 ms of the video, Anna's at 1000 ms.
        {15, {220, 160}, ben},   {15, {100, 160}, std::nullopt}, {15, {100, 100}, anna},
        {30, {220, 100}, anna},  {30, {280, 210}, carl},
        {35, {280, 210}, std::nullopt}, // carl blinks from 1300 to 1500 ms
        {40, {280, 210}, carl},  {70, {220, 160}, std::nullopt}, {70, {220, 100}, anna},
    };
    for (const TCase& c : cases) {
        const QRgb pixel = video.GetFrame(uint32_t(c.frame)).pixel(c.place);
        if (c.colour)
            EXPECT_EQ(pixel, *c.colour) << "frame " << c.frame << " at " << c.place.x() << "," << c.place.y();
        else
            EXPECT_LT(std::abs(qGreen(pixel) - 128), 8) << "frame " << c.frame << " at " << c.place.x() << ","
                                                        << c.place.y();
    }
}

// A span of the video is its frames alone; H.264 in MP4 plays in ffmpeg with
// the colours where they belong.
TEST_F(SwarmJobTest, RangeAndContainerAreThoseOfAnExport)
{
    TSwarmOptions range = Options("range.avi");
    range.SelectedRange = true;
    range.RangeStart = 1000;
    range.RangeEnd = 2000;
    EXPECT_EQ(Write(range).FramesWritten, 26);
    TAviReader video;
    video.Open(FFiles.Path("range.avi"));
    EXPECT_EQ(video.GetFrame(0).pixel(220, 100), TSwarmColours::Of(0).rgb());
    EXPECT_EQ(video.GetFrame(0).pixel(100, 100) & 0xffffff, 0x808080u & 0xffffff);

    EXPECT_EQ(Write(Options("swarm.mp4")).FramesWritten, 75);
    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(FFiles.Path("swarm.mp4"));
    EXPECT_EQ(probe.CodecName, "h264");
    EXPECT_EQ(probe.Frames, 75);
    const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(FFiles.Path("swarm.mp4"), 320, 240);
    ASSERT_EQ(decoded.size(), 75u);
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.fill(TSwarmColours::Of(1));
    EXPECT_LT(MaxChannelDifference(decoded[15].copy(219, 159, 1, 1), expected), 48);
}

// Stopped, the swarm keeps the frames written so far, as an export from the
// command line does; it never writes over what it reads.
TEST_F(SwarmJobTest, StopKeepsTheFramesWrittenAndInputsAreRefused)
{
    TJobReporter reporter;
    TJobReporter stopping([&reporter](qint64 done, qint64) {
        if (done == 10)
            reporter.Cancel();
    },
                          [&reporter] { return reporter.Stopping(); });
    const TExportEngine::TResult stopped = Write(Options("stopped.avi"), stopping);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(stopped.FramesWritten, 10);
    EXPECT_EQ(AviFixtures::ProbeVideo(FFiles.Path("stopped.avi")).Frames, 10);

    // A list named so that the ".avi" rule leaves its name as typed is read too.
    const QString list = FFiles.WriteBytes("group.avi.csv", FileContents(FFiles.List));
    for (const QString& input : {FFiles.Scene, list}) {
        const QByteArray before = FileContents(input);
        TSwarmOptions options = Options("");
        options.List = list;
        options.Output = input;
        try {
            Write(options);
            ADD_FAILURE() << qPrintable(input);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot write " + input + ": it is one of the files being read.");
        }
        EXPECT_EQ(FileContents(input), before);
    }
    EXPECT_TRUE(PartFilesIn(FFiles.Path("")).isEmpty());
}

} // namespace
