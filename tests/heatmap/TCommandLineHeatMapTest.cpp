/*
 * Tests the player's heat map command end to end. The built program runs in a separate process,
 * and other runs go through the fixture's in-process Run. Each test checks the exit code, the
 * exact text written to standard output or error, and the PNG. SetUp builds a two-place recording
 * and a 320×240 picture before each test, and OverPicture turns an output path and extra flags
 * into a full argument list over them. Files are checked afterwards too: inputs keep their bytes,
 * a failed write leaves the earlier output alone, and no part files remain.
 */
#include "player/TCommandLineHeatMap.h"
#include "core/THeatMapPainter.h"
#include "core/TSettingsFile.h"
#include "tests/heatmap/HeatMapFixtures.h"
#include "tests/support/FileChecks.h"
#include "tests/support/TFileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
class CommandLineHeatMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two dwells' counts, 120 and 60, add to the 180 samples reported below. Held for 2 s
        // and 1 s, they make the recording span the 0-3000 ms that the range errors quote.
        FRecording = FFixtures.Recording("gaze.eyd", Then(Dwell(100, 80, 120), Dwell(250, 160, 60)));
        FPicture = FFixtures.Picture("scene.png", {320, 240});
    }

    // The arguments of a heat map over the picture, the eye data's space the player's own.
    QStringList OverPicture(const QString& output, const QStringList& more = {"--samples"}) const
    {
        // A caller's `more` replaces the default "--samples" rather than adding to it, so passing
        // {} makes the command count fixations instead of samples.
        return QStringList{"--heatmap",     output,    FRecording,      "--picture", FPicture,
                           "--eyedat-size", "320x240", "--player-size", "320x240"} +
               more;
    }

    HeatMapFixtures FFixtures;
    QString FRecording;
    QString FPicture;
};
} // namespace

TEST_F(CommandLineHeatMapTest, ProgramWritesThePngItsCoreComposes)
{
    const QString output = FFixtures.Path("map.png");
    QProcess program;
    // VISTREL_PLAYER names the built program, so this run goes through a real process; the wait
    // allows up to 120 s before the test fails.
    program.start(VISTREL_PLAYER, OverPicture(output));
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              "Wrote the heat map of 180 samples (sigma 10.67 px) to " + output + "\n");
    const QImage written(output);
    ASSERT_EQ(written.height(), 240);
    // The height matches the picture's 240 rows while the width exceeds its 320 columns, so the
    // PNG holds more than the picture alone.
    ASSERT_GT(written.width(), 320);

    // The same inputs in this process, through the same core.
    const QString again = FFixtures.Path("again.png");
    ASSERT_EQ(FFixtures.Run(OverPicture(again)).ExitCode, 0);
    // Both images are turned to RGB32 first, so only pixel values count, not the stored format of
    // each file.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), QImage(again).convertToFormat(QImage::Format_RGB32));
    // The empty list shows that neither write left a part file in the fixture folder.
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

TEST_F(CommandLineHeatMapTest, FixationsAreCountedUnlessSamplesAreAskedForWithinTheLimitsGiven)
{
    const QString output = FFixtures.Path("map.png");
    struct Case
    {
        QStringList more;
        QString counted;
    };
    // With --min-duration 1500 only the place held 2 s qualifies. At 2500 neither place qualifies,
    // even with a dispersion of 100. A dispersion of 300 merges the two places into one fixation.
    const Case cases[] = {
        {{}, "2 fixations"},
        {{"--samples"}, "180 samples"},
        // The first place is held for 2 s, the second for 1 s.
        {{"--min-duration", "1500"}, "1 fixations"},
        {{"--min-duration=2500", "--dispersion=100"}, "0 fixations"},
        // Wide enough to take both places as one.
        {{"--dispersion", "300"}, "1 fixations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted.toStdString());
        const HeatMapFixtures::TRun run = FFixtures.Run(OverPicture(output, c.more));
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, "Wrote the heat map of " + c.counted + " (sigma 10.67 px) to " + output + "\n");
    }
}

TEST_F(CommandLineHeatMapTest, VideoFrameAtTheTimeGivenIsTheBackground)
{
    // The video is 160×120 and, as the refusals below show, spans 0-2000 ms. Its frame is drawn
    // scaled to the 320×240 player size.
    const QString video = FFixtures.Video("scene.avi", {160, 120}, 2);
    const QString output = FFixtures.Path("map.png");
    struct Case
    {
        const char* at;
        bool red;
    };
    // The background flips between 960 and 1000 ms: earlier frames are bluish, later ones reddish.
    // 1999 is the last time accepted before the 2000 ms end.
    for (const Case& c : {Case{"0", false}, Case{"960", false}, Case{"1000", true}, Case{"1999", true}}) {
        SCOPED_TRACE(c.at);
        const HeatMapFixtures::TRun run = FFixtures.Run({"--heatmap", output, FRecording, "--video", video, "--at",
                                                         c.at, "--eyedat-size", "320x240", "--player-size", "320x240"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // Far from the gaze, the frame shows as the decoder gives it, scaled to the player size.
        const QRgb far = QImage(output).pixel(300, 10);
        EXPECT_EQ(qRed(far) > 128, c.red) << std::hex << far;
        EXPECT_EQ(qBlue(far) > 64, !c.red) << std::hex << far;
    }
}

TEST_F(CommandLineHeatMapTest, OptionsAreReadWhereverTheyStand)
{
    // Options are read in both "--name value" and "--name=value" forms and in any order, with the
    // recording as the one bare argument. "100-900" is split into start and end and sets
    // SelectedRange. --video sets VideoChosen and leaves BitmapChosen off.
    const THeatMapOptions options = TCommandLineHeatMap::Parse(
        {"--sigma=7.5", FRecording, "--range", "100-900", "--heatmap=out.png", "--video", "scene.avi", "--at", "1500",
         "--player-size", "200x100", "--samples", "--dispersion", "40", "--min-duration=150"});
    EXPECT_EQ(options.Output, "out.png");
    EXPECT_EQ(options.Recording.EyedatFilename, FRecording);
    EXPECT_TRUE(options.Recording.VideoChosen);
    EXPECT_FALSE(options.Recording.BitmapChosen);
    EXPECT_EQ(options.Recording.AVIVideoFilename, "scene.avi");
    EXPECT_EQ(options.At, 1500);
    EXPECT_EQ(options.Sigma, 7.5);
    EXPECT_TRUE(options.SelectedRange);
    EXPECT_EQ(options.RangeStart, 100);
    EXPECT_EQ(options.RangeEnd, 900);
    EXPECT_EQ(options.Recording.PlayerSize, QSize(200, 100));
    EXPECT_TRUE(options.Samples);
    EXPECT_EQ(options.Dispersion, 40);
    EXPECT_EQ(options.MinDuration, 150);
    EXPECT_TRUE(TCommandLineHeatMap::IsHeatMapCommand({"x.eyd", "--heatmap=a.png"}));
    // "--" ends the options, so a "--heatmap" after it does not make this the heat map command.
    EXPECT_FALSE(TCommandLineHeatMap::IsHeatMapCommand({"--", "--heatmap"}));
}

TEST_F(CommandLineHeatMapTest, BadInputIsRefusedWithItsReason)
{
    const QString video = FFixtures.Video("scene.avi", {160, 120}, 2);
    // Every sample of this recording is a blink, which leaves no valid gaze for the last case.
    const QString empty = FFixtures.Recording("blinks.eyd", Dwell(50, 50, 60, 0));
    const QString out = FFixtures.Path("out.png");
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString message;
        bool usage;
    };
    // Exit code 1 marks arguments that parse but cannot be used (range, video time, output path);
    // 2 marks a usage error. 1000-3500 is refused because its end passes 3000 ms. --at 2000 is
    // refused because the video's end time is itself outside. --video without --at and --at
    // without --video give the same message.
    const Case cases[] = {
        {{"--heatmap", out, FRecording, "--range", "2000-4000", "--samples"},
         1,
         "Error: The range 2000-4000 ms lies outside the recording, which spans 0-3000 ms.\n",
         false},
        {{"--heatmap", out, FRecording, "--range", "1000-3500", "--samples"},
         1,
         "Error: The range 1000-3500 ms lies outside the recording, which spans 0-3000 ms.\n",
         false},
        {{"--heatmap", out, FRecording, "--video", video, "--at", "2000", "--samples"},
         1,
         "Error: --at 2000 ms lies outside the video, which spans 0-2000 ms.\n",
         false},
        {{"--heatmap", out, FRecording, "--video", video, "--samples"},
         2,
         "Error: --video and --at go together: --at names the time of the video's frame to draw over.\n",
         true},
        {{"--heatmap", out, FRecording, "--picture", FPicture, "--at", "10", "--samples"},
         2,
         "Error: --video and --at go together: --at names the time of the video's frame to draw over.\n",
         true},
        {{"--heatmap", out, FRecording, "--bogus"}, 2, "Error: Unknown option '--bogus'.\n", true},
        {{"--heatmap", out, FRecording, "--speed", "2"}, 2, "Error: --speed does not go with --heatmap.\n", true},
        {{"--heatmap", out, FRecording, "--sigma", "0"},
         2,
         "Error: --sigma expects a number of pixels from 0.5 to 200, not '0'.\n",
         true},
        {{"--heatmap", out, FRecording, "--dispersion", "0"},
         2,
         "Error: The dispersion must lie between 1 and 1000 units.\n",
         true},
        {{"--heatmap", out, FRecording, "--min-duration", "10ms"},
         2,
         "Error: --min-duration expects a whole number, not '10ms'.\n",
         true},
        {{"--heatmap", out}, 2, "Error: Name the recording (an .eyd file) to make the heat map of.\n", true},
        {{"--heatmap", FRecording, FRecording, "--samples"},
         1,
         "Error: Cannot write " + FRecording + ": it is one of the files being read.\n",
         false},
        {{"--heatmap", FPicture, FRecording, "--picture", FPicture, "--samples"},
         1,
         "Error: Cannot write " + FPicture + ": it is one of the files being read.\n",
         false},
        {{"--heatmap", FFixtures.SettingsPath(), FRecording, "--samples"},
         1,
         "Error: Cannot write " + FFixtures.SettingsPath() + ": it is one of the files being read.\n",
         false},
        {{"--heatmap", FFixtures.Path("missing/out.png"), FRecording, "--samples"},
         1,
         "Error: Cannot write " + FFixtures.Path("missing/out.png") + ": No such file or directory\n",
         false},
        // A recording whose every sample is a blink leaves the background alone, and says so.
        {{"--heatmap", out, empty, "--samples"},
         0,
         "Note: no valid gaze in the recording or range; the heat map shows the background alone.\n",
         false},
    };
    // The settings file is written first so that it exists when a case names it as the output, and
    // so its bytes can be compared afterwards.
    TSettingsFile(FFixtures.SettingsPath()).Write(TEnvironmentSettings(), TMrudList());
    const QByteArray settings = FileContents(FFixtures.SettingsPath());
    const QByteArray recording = FileContents(FRecording);
    const QByteArray picture = FileContents(FPicture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HeatMapFixtures::TRun run = FFixtures.Run(c.arguments);
        EXPECT_EQ(run.ExitCode, c.exitCode);
        // Usage errors add a blank line and the full usage text after the message; other failures
        // write the message alone.
        EXPECT_EQ(run.Err, c.usage ? c.message + "\n" + TCommandLineHeatMap::Usage() : c.message);
        // The output must exist exactly when the run succeeded, including the blink recording.
        // Removing it keeps each case from seeing the previous case's file.
        EXPECT_EQ(QFileInfo::exists(out), c.exitCode == 0);
        QFile::remove(out);
    }
    // None of the runs, refusals included, changed a byte of the recording, the picture or the
    // settings file.
    EXPECT_EQ(FileContents(FRecording), recording);
    EXPECT_EQ(FileContents(FPicture), picture);
    EXPECT_EQ(FileContents(FFixtures.SettingsPath()), settings);
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

TEST_F(CommandLineHeatMapTest, FailureWhileWritingKeepsTheEarlierFile)
{
    const QString output = FFixtures.Path("map.png");
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    HeatMapFixtures::TRun run;
    {
        // The limit lasts only while `full` is in scope, so this run's write fails with "File too
        // large" and the run after the block is unaffected.
        const TFileSizeLimit full(4096);
        run = FFixtures.Run(OverPicture(output));
    }
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Error: Cannot write " + output + ": File too large\n");
    // The failed write leaves the earlier seven bytes in place and no part file behind.
    EXPECT_EQ(FileContents(output), "earlier");
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());

    // With the limit gone, the same arguments succeed and replace the earlier file with a real
    // map.
    ASSERT_EQ(FFixtures.Run(OverPicture(output)).ExitCode, 0);
    EXPECT_GT(QImage(output).width(), 320);
}
