/*
 * Runs the command-line export inside the test process through TCommandLineExport::Run, with
 * standard output and error captured as text, and checks what it writes against the player's own
 * parts. SetUp writes a ten-second recording and a settings file before each test, and every Run
 * reads that settings file, so a test that changes FSettings must write it again. Frame lists come
 * from TExportPlan and expected pictures from TFrameComposer, fed the same files through
 * PlayerView. The decoded output is compared with them pixel for pixel, or sample for sample where
 * the export is compressed.
 */
#include "core/TExportPlan.h"
#include "core/TFrameComposer.h"
#include "core/TSettingsFile.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "player/TCommandLineExport.h"
#include "tests/support/FileChecks.h"
#include "tests/support/TCapturedStream.h"
#include "tests/support/TEyedatWriter.h"
#include "tests/support/TGazeScript.h"
#include "tests/video/AviFixtures.h"
#include "video/TAviReader.h"

#include <QFile>
#include <QPainter>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The output of one run of the command, as the terminal would show it.
struct TRun
{
    // Stays -1 only if TCommandLineExport::Run is never reached; every Run call overwrites it.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class CommandLineExportRunTest : public ::testing::Test
{
protected:
    // Tests rely on FRecording being exactly 600 samples at 60 per second, because PlanFrames
    // hard-codes that count and rate.
    void SetUp() override
    {
        // 600 samples at 60 per second walking right and down across the tracker's 260 x 240.
        TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
        std::vector<std::array<uint32_t, 3>> samples;
        // Sample 0 is at (20, 30) and sample 599 at (20 + 131780 / 600, 30 + 107820 / 600) = (239,
        // 209), inside the 260 x 240 the recording is scaled from. The third value cycles through
        // 10 to 29.
        for (uint32_t i = 0; i < 600; ++i)
            samples.push_back({20 + i * 220 / 600, 30 + i * 180 / 600, 10 + i % 20});
        writer.AddSegment(samples);
        FRecording = FFixtures.Path("walk.eyd");
        writer.Save(FRecording.toStdString());
        FSettingsPath = FFixtures.Path("Vistrel.ini");
        FSettings.BackgroundColor = 0x804020; // a dark blue, so the file is seen to be read
        FSettings.LineColor = 0x00FF00;
        FSettings.LineWidth = 3;
        // The empty TMrudList means only the settings themselves are under test here.
        TSettingsFile(FSettingsPath).Write(FSettings, TMrudList());
    }

    // The line is split at every space, so no path or option value used in these tests may contain
    // one.
    TRun Run(const QString& line)
    {
        const TCapturedStream out;
        const TCapturedStream err;
        TRun run;
        run.ExitCode =
            TCommandLineExport::Run(line.split(' ', Qt::SkipEmptyParts), FSettingsPath, out.File(), err.File());
        run.Out = out.Text();
        run.Err = err.Text();
        return run;
    }

    // Names are passed without extension where the export should add one. For example, Out("all")
    // comes back as all.avi in the "Wrote" line.
    QString Out(const char* name) const { return FFixtures.Path(name); }

    // The player's own composition of the recording over `scene`, from the same files.
    struct TPlayerView
    {
        TEyedatContainer Eyedata;
        TAviReader Video;
        TCompositionInput Input;
    };
    // Input keeps pointers to its sibling members, so the view is built on the heap and handed out
    // by pointer, never copied or moved, or those pointers would dangle.
    std::unique_ptr<TPlayerView> PlayerView(const QString& scene) const
    {
        auto view = std::make_unique<TPlayerView>();
        view->Eyedata.Open(FRecording.toStdString());
        // Tracker coordinates 260 x 240 map onto the 160 x 120 player size that both the tests
        // using this view pass with --player-size, matching the calibration rectangle below.
        view->Eyedata.ScaleEyedata(260, 240, 160, 120);
        view->Video.Open(scene);
        view->Input.Settings = FSettings;
        view->Input.Eyedata = &view->Eyedata;
        view->Input.Calibration = {0, 0, 160, 120};
        view->Input.Video = &view->Video;
        return view;
    }

    // The frames an export of the range writes at `frameRate`, with the video shifted by `offset`.
    static std::vector<TExportPlan::TFrame> PlanFrames(const TAviReader& video, int rangeStart, int rangeEnd,
                                                       int offset, int frameRate)
    {
        // Mirrors what the export itself plans for the SetUp recording, so frame counts and video
        // frame choices can be checked from the outside.
        TExportPlan::TInput planInput;
        planInput.EyeFPS = 60;
        planInput.Count = 600;
        planInput.FrameRate = frameRate;
        planInput.SelectedRange = true;
        planInput.RangeStart = rangeStart;
        planInput.RangeEnd = rangeEnd;
        planInput.AviEnabled = true;
        // A positive offset starts the video later against the eye data, so earlier video frames
        // line up with a given sample.
        planInput.AviStart = offset;
        planInput.VideoRate = TRationalRate(video.Rate(), video.Scale());
        return TExportPlan(planInput).Frames();
    }

    AviFixtures FFixtures;
    QString FRecording;
    QString FSettingsPath;
    TEnvironmentSettings FSettings;
};

TEST_F(CommandLineExportRunTest, WholeRecordingAndRangeGiveTheFramesOfSaveAs)
{
    struct Case
    {
        QString arguments;
        long frames;
        const char* rate;
    };
    const Case cases[] = {
        {"--export " + Out("all") + " " + FRecording + " --player-size 64x48", 300, "30/1"},
        {"--export " + Out("all") + " " + FRecording + " --player-size 64x48 --range 2000-6000", 121, "30/1"},
        // 10 s of 60 samples per second at 25 frames: 250 frames, 10 s as well.
        {"--export " + Out("all") + " " + FRecording + " --player-size 64x48 --fps 25", 250, "25/1"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.arguments);
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
        EXPECT_EQ(run.Out, QString("Wrote %1 frames to %2\n").arg(c.frames).arg(Out("all.avi")));
        // Standard error is a file here: plain lines, no bar redrawn in place.
        EXPECT_TRUE(run.Err.startsWith(QString("0% (0/%1)\n").arg(c.frames))) << qPrintable(run.Err);
        EXPECT_TRUE(run.Err.endsWith(QString("100% (%1/%1)\n").arg(c.frames))) << qPrintable(run.Err);
        // Ten lines, one per tenth of the way from 0% to 90%, plus the final 100% line.
        EXPECT_EQ(run.Err.count('\n'), 11) << qPrintable(run.Err);
        EXPECT_FALSE(run.Err.contains('\r'));
        const AviFixtures::Probe probe = AviFixtures::ProbeVideo(Out("all.avi"));
        EXPECT_EQ(probe.Frames, c.frames) << qPrintable(c.arguments);
        EXPECT_EQ(probe.FrameRate, c.rate);
    }
}

// With the video shifted against the eye data, as the window's video bar
// shifts it, each frame shows the video frame that lines up.
TEST_F(CommandLineExportRunTest, GazeIsDrawnWhereThePlayerDrawsIt)
{
    const QString scene = FFixtures.MakeTestVideo("scene.avi", 80, 60, "25", 100, {"-c:v", "mjpeg", "-q:v", "3"});
    const std::unique_ptr<TPlayerView> view = PlayerView(scene);
    const TEyedatContainer& eyedata = view->Eyedata;
    const TCompositionInput& input = view->Input;
    // With 40 ms per video frame, the first frame shown for the range starting at 1000 ms is (1000
    // - 0) / 40 = 25, (1000 - 700) / 40 = 7 and (1000 + 400) / 40 = 35.
    for (const int offset : {0, 700, -400}) {
        SCOPED_TRACE(offset);
        const TRun run = Run("--export " + Out("gaze.avi") + " " + FRecording + " --video " + scene +
                             " --player-size 160x120 --range 1000-3000 --video-offset " + QString::number(offset));
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
        const std::vector<TExportPlan::TFrame> frames = PlanFrames(view->Video, 1000, 3000, offset, 30);
        // 25 video frames a second: the offset moves the first frame shown.
        EXPECT_EQ(frames.front().VideoFrame, (1000 - offset) / 40);

        const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(Out("gaze.avi"), 160, 120);
        ASSERT_EQ(decoded.size(), frames.size());
        TFrameComposer composer;
        // The first, an inner and the last frame; k = 17 needs the plan to hold at least 18
        // frames, which the 2 s range does.
        for (size_t k : {size_t(0), size_t(17), frames.size() - 1}) {
            QImage expected(160, 120, QImage::Format_RGB32);
            composer.DrawBackground(expected, frames[k].VideoFrame, input);
            composer.DrawEyedat(expected, frames[k].Index, input, nullptr, false);
            // A zero difference needs the uncompressed default export and the composer to agree
            // exactly, background and gaze alike.
            EXPECT_EQ(MaxChannelDifference(decoded[k], expected), 0) << "frame " << k;
            // The current point sits on the sample, in the current-point colour.
            const QPoint gaze(eyedata.GetHorzEyePos(frames[k].Index), eyedata.GetVertEyePos(frames[k].Index));
            EXPECT_EQ(decoded[k].pixel(gaze + QPoint(3, 0)), qRgb(255, 0, 0)) << "frame " << k;
        }
    }
}

TEST_F(CommandLineExportRunTest, FixationsOptionDrawsTheScanPathWithTheLimitsOfTheSettingsFile)
{
    // At 60 samples per second: 500 ms at (60, 60) and 400 ms at (200, 150) of the tracker's 260 x 240.
    const QString recording = FFixtures.Path("gaze.eyd");
    // Scripted at 60 samples per second, so 30 fixation samples last 500 ms and 24 last 400 ms.
    TGazeScript()
        .Jump(40)
        .Fixate(60, 60, 30, 0, 0)
        .Jump(6)
        .Fixate(200, 150, 24, 0, 0)
        .Jump(60)
        .Save(recording.toStdString(), 60);
    FSettings.FixationMinDuration = 450; // leaves out the second
    TSettingsFile(FSettingsPath).Write(FSettings, TMrudList());
    const QString common = " " + recording + " --player-size 160x120";
    for (const char* name : {"plain", "scan"}) {
        const TRun run = Run("--export " + Out(name) + common + (name == std::string("scan") ? " --fixations" : ""));
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    }

    TEyedatContainer eyedata;
    eyedata.Open(recording.toStdString());
    eyedata.ScaleEyedata(260, 240, 160, 120);
    const std::vector<TFixation> fixations = TFixationDetector::Detect(eyedata, 25, 450);
    // Only the 500 ms fixation reaches the 450 ms minimum written to the settings file, so the
    // export must have read that limit rather than its own default.
    ASSERT_EQ(fixations.size(), 1u);
    TCompositionInput input;
    input.Settings = FSettings;
    input.Eyedata = &eyedata;
    input.Calibration = {0, 0, 160, 120};
    input.EyedatSize = {260, 240};
    input.Fixations = &fixations;
    TFrameComposer composer;
    QImage expected(160, 120, QImage::Format_RGB32);
    // Frame 75 at 30 frames per second shows sample 150, whose trail reaches back to sample 30.
    composer.DrawBackground(expected, -1, input);
    composer.DrawEyedat(expected, 150, input, nullptr, false);
    // Both exports cover the whole recording at the default 30 frames per second, so decoded frame
    // 75 is the moment of sample 150.
    const QImage scan = AviFixtures::DecodeWithFfmpeg(Out("scan.avi"), 160, 120).at(75);
    const QImage plain = AviFixtures::DecodeWithFfmpeg(Out("plain.avi"), 160, 120).at(75);
    EXPECT_EQ(MaxChannelDifference(scan, expected), 0);
    // The plain export differs from the composition with fixations, showing the scan path comes
    // from --fixations alone.
    EXPECT_GT(MaxChannelDifference(plain, expected), 0);
}

TEST_F(CommandLineExportRunTest, CompressedExportPlaysInFfmpeg)
{
    const TRun run = Run("--export " + Out("small.avi") + " " + FRecording +
                         " --player-size 64x48 --codec MJPG --quality Highest --range 0-1000");
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    const AviFixtures::Probe probe = AviFixtures::ProbeVideo(Out("small.avi"));
    EXPECT_EQ(probe.CodecName, "mjpeg");
    // The range 0 to 1000 ms at 30 frames per second, both ends counted: 30 + 1 = 31 frames.
    EXPECT_EQ(probe.Frames, 31);
    EXPECT_EQ(AviFixtures::DecodeWithFfmpeg(Out("small.avi"), 64, 48).size(), 31u);
}

TEST_F(CommandLineExportRunTest, MP4AndMatroskaNamesWriteThoseContainers)
{
    struct Case
    {
        const char* name;
        QString options;
        const char* container; // the first of ffprobe's names
        const char* codec;
        long frames;
        const char* rate;
    };
    const Case cases[] = {
        {"clip.mp4", "--fps 25", "mov", "h264", 51, "25/1"},
        {"clip.MKV", "--codec FMP4", "matroska", "mpeg4", 61, "30/1"},
        {"clip.mkv", "--fps 16", "matroska", "h264", 33, "16/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run =
            Run("--export " + Out(c.name) + " " + FRecording + " --player-size 64x48 --range 0-2000 " + c.options);
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
        EXPECT_EQ(run.Out, QString("Wrote %1 frames to %2\n").arg(c.frames).arg(Out(c.name)));
        const AviFixtures::Probe probe = AviFixtures::ProbeVideo(Out(c.name));
        EXPECT_EQ(probe.Container.section(',', 0, 0), c.container);
        EXPECT_EQ(probe.CodecName, c.codec);
        // Packets rather than decoded frames are counted, so each packet is one written frame.
        EXPECT_EQ(probe.Packets, c.frames);
        EXPECT_EQ(probe.FrameRate, c.rate);
    }
    EXPECT_EQ(AviFixtures::ProbeVideo(Out("clip.mp4")).TimeBase, "1/25");
}

TEST_F(CommandLineExportRunTest, TimecodeMarksTheCornerAndNothingElse)
{
    const QString common = " " + FRecording + " --player-size 320x240 --range 1000-2000";
    ASSERT_EQ(Run("--export " + Out("plain.avi") + common).ExitCode, 0);
    const TRun run = Run("--export " + Out("stamped.avi") + common + " --timecode");
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    const std::vector<QImage> plain = AviFixtures::DecodeWithFfmpeg(Out("plain.avi"), 320, 240);
    const std::vector<QImage> stamped = AviFixtures::DecodeWithFfmpeg(Out("stamped.avi"), 320, 240);
    ASSERT_EQ(stamped.size(), plain.size());
    // The bottom-left 240 x 60 of the 320 x 240 picture, where the timecode is expected.
    const QRect corner(0, 180, 240, 60);
    // The image is taken by value, so painting the corner black leaves the decoded frames
    // untouched for the copy(corner) check below.
    const auto withoutCorner = [&corner](QImage image) {
        QPainter(&image).fillRect(corner, Qt::black);
        return image;
    };
    for (size_t k : {size_t(0), plain.size() - 1}) {
        // Equal once the corner is blacked out means the timecode changed nothing outside it;
        // unequal corners mean it was drawn at all.
        EXPECT_EQ(withoutCorner(stamped[k]), withoutCorner(plain[k])) << "frame " << k;
        EXPECT_NE(stamped[k].copy(corner), plain[k].copy(corner)) << "frame " << k;
    }
}

TEST_F(CommandLineExportRunTest, FailuresSayErrorAndExitNonZero)
{
    const QString missing = FFixtures.Path("missing.eyd");
    const QString scene = FFixtures.MakeTestVideo("scene.avi", 32, 24, "25", 5, {"-c:v", "mjpeg"});
    const QByteArray sceneBytes = FileContents(scene);
    const QString mp4 = FFixtures.MakeTestVideo("scene.mp4", 32, 24, "25", 5, {"-c:v", "mpeg4"});
    const QString mkv = FFixtures.MakeTestVideo("scene.mkv", 32, 24, "25", 5, {"-c:v", "mjpeg"});
    // A header that claims pictures too large to decode: biWidth and biHeight of the stream format.
    QByteArray huge = FileContents(FFixtures.MakeTestVideo("huge.avi", 32, 24, "25", 5, {"-c:v", "mjpeg"}));
    // indexOf gives -1 when "strf" is absent, making format 7, which the assertion below rejects.
    // The 8 skips the chunk's four-byte tag and four-byte size to reach the bitmap header.
    const qsizetype format = huge.indexOf("strf") + 8;
    ASSERT_GT(format, 8);
    // In the bitmap header, the width sits 4 bytes in and the height 8 bytes in, after the
    // header's own size field.
    qToLittleEndian<qint32>(8200, huge.data() + format + 4);
    qToLittleEndian<qint32>(8192, huge.data() + format + 8);
    const QString oversized = FFixtures.WriteBytes("huge.avi", huge);
    struct Case
    {
        QString arguments;
        int exitCode;
        QString firstLine;
    };
    // Exit code 2 marks arguments that cannot be used at all; 1 marks a run that was started and
    // failed.
    const Case cases[] = {
        {"--export " + Out("x.avi"), 2, "Error: Name the recording (an .eyd file) to export."},
        {"--export " + Out("x.avi") + " " + FRecording + " --fps 0", 2,
         "Error: --fps expects a whole number of frames per second from 1 to 60, not '0'."},
        {"--export " + Out("x.avi") + " " + missing, 1,
         "Error: Cannot open file " + missing + ". No such file or directory."},
        {"--export " + Out("x.avi") + " " + FFixtures.Path(""), 1,
         "Error: Cannot open file " + FFixtures.Path("") + ". It is a folder."},
        {"--export " + scene + " " + FRecording + " --video " + scene, 1,
         "Error: Cannot write " + scene + ": it is one of the files being read."},
        {"--export " + Out("x.avi/") + " " + FRecording, 1,
         "Error: Cannot write " + Out("x.avi/") + ": it is a folder; name the AVI file to write."},
        {"--export " + Out("x.avi") + " " + FRecording + " --codec QQQQ", 1, "Error: No compressor for QQQQ available"},
        {"--export " + Out("x.avi") + " " + FRecording + " --picture " + FSettingsPath, 1,
         "Error: Cannot load picture " + FSettingsPath},
        {"--export " + Out("x.avi") + " " + FRecording + " --video " + FSettingsPath, 1,
         "Error: Cannot open AVI file " + FSettingsPath + "."},
        {"--export " + Out("x.avi") + " " + FRecording + " --video " + mp4, 1,
         "Error: Cannot open AVI file " + mp4 + ". It is an MP4 video; Vistrel reads AVI videos only."},
        {"--export " + Out("x.avi") + " " + FRecording + " --video " + oversized, 1,
         "Error: The pictures of AVI file " + oversized +
             " are 8200 x 8192 pixels, more than the 8192 x 8192 that can be decoded."},
        {"--export " + Out("x.avi") + " " + FRecording + " --video " + mkv, 1,
         "Error: Cannot open AVI file " + mkv + ". It is a Matroska video; Vistrel reads AVI videos only."},
        {"--export " + FFixtures.Path("no/such/folder/x.avi") + " " + FRecording, 1,
         "Error: Cannot write " + FFixtures.Path("no/such/folder/x.avi") + ": the folder " +
             FFixtures.Path("no/such/folder") + " does not exist."},
        {"--export " + Out("x.mp4") + " " + FRecording + " --codec MP43", 1,
         "Error: MP4 files cannot hold MP43 video; choose another compressor or an AVI file."},
        // H.264, which stands in for no compression there, takes no odd sizes.
        {"--export " + Out("x.mp4") + " " + FRecording + " --player-size 641x481", 1,
         "Error: No compressor for H264 available"},
        {"--export " + Out("x.mkv") + " " + FRecording + " --player-size 640x481", 1,
         "Error: No compressor for H264 available"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.ExitCode, c.exitCode) << qPrintable(c.arguments);
        EXPECT_TRUE(run.Err.trimmed().startsWith(c.firstLine)) << qPrintable(run.Err);
        EXPECT_TRUE(run.Out.isEmpty());
    }
    // No failing case may leave an output, a temporary part file or a changed input behind; the
    // export onto the scene itself must leave its bytes as they were.
    EXPECT_FALSE(QFile::exists(Out("x.avi")));
    EXPECT_FALSE(QFile::exists(Out("x.mp4")));
    EXPECT_FALSE(QFile::exists(Out("x.mkv")));
    EXPECT_TRUE(PartFilesIn(FFixtures.Path("")).isEmpty());
    EXPECT_EQ(FileContents(scene), sceneBytes);

    QFile broken(FSettingsPath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[ENVIRONMENT]\r\nabc\r\n");
    broken.close();
    const TRun run = Run("--export " + Out("x.avi") + " " + FRecording);
    EXPECT_EQ(run.ExitCode, 1);
    // A settings file that cannot be read in full stops the export with code 1 before anything is
    // written to standard output.
    EXPECT_EQ(run.Err, "Error: " + FSettingsPath +
                           " line 2: ''abc'' is not a valid integer value; Image background stays 16777215.\n" +
                           FSettingsPath +
                           " line 3: the section ends before the line of Eyedat line color; it and the settings "
                           "after it keep their values.\n");
}

// The 4:2:0 samples of every picture, as the ffmpeg tool decodes them.
std::vector<QByteArray> DecodeSamples(const QString& path, QSize size)
{
    QProcess process;
    // Passthrough keeps ffmpeg from dropping or repeating frames, so picture k of the output is
    // frame k of the file.
    process.start("ffmpeg", {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                             "yuvj420p", "-"});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg cannot decode " + path.toStdString());
    const QByteArray bytes = process.readAllStandardOutput();
    // At 4:2:0, a picture holds a full luma plane and two quarter-size colour planes. For 160 x
    // 120, that is 19200 + 2 × 4800 = 28800 bytes.
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3 / 2;
    std::vector<QByteArray> frames;
    // A trailing piece shorter than one picture is dropped rather than returned as a short frame.
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        frames.push_back(bytes.mid(at, frameBytes));
    return frames;
}

// A compressed export over a scene of its own size keeps the scene's samples
// where nothing is drawn: those lines are what ffmpeg's transcode at the same
// quality gives, bit for bit, and the gaze is drawn where the player draws it.
TEST_F(CommandLineExportRunTest, CompressedExportKeepsTheSceneWhereNothingIsDrawn)
{
    const QSize size(160, 120);
    const QString scene = FFixtures.MakeTestVideo("scene.avi", size.width(), size.height(), "25", 100,
                                                  {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p"});
    const TRun run = Run("--export " + Out("over.avi") + " " + FRecording + " --video " + scene +
                         " --player-size 160x120 --range 1000-2000 --fps 25 --codec MJPG --quality High");
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    // The test needs the export at --quality High to produce exactly what ffmpeg's MJPEG encoder
    // gives at -q:v 7 wherever nothing is drawn.
    const QString transcode =
        FFixtures.MakeWithFfmpeg("transcode.avi", {"-i", scene, "-c:v", "mjpeg", "-q:v", "7", "-pix_fmt", "yuvj420p"});

    const std::unique_ptr<TPlayerView> view = PlayerView(scene);
    const TEyedatContainer& eyedata = view->Eyedata;
    const TCompositionInput& input = view->Input;
    // At 25 frames per second and offset 0, the export shows scene frames one for one, so
    // VideoFrame indexes the transcode's pictures directly.
    const std::vector<TExportPlan::TFrame> frames = PlanFrames(view->Video, 1000, 2000, 0, 25);

    const std::vector<QByteArray> ours = DecodeSamples(Out("over.avi"), size);
    const std::vector<QByteArray> theirs = DecodeSamples(transcode, size);
    const std::vector<QImage> shown = AviFixtures::DecodeWithFfmpeg(Out("over.avi"), size.width(), size.height());
    ASSERT_EQ(ours.size(), frames.size());
    TFrameComposer composer;
    int untouchedBands = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        // Starting from a transparent canvas, only the eye data is drawn, so any non-zero pixel
        // marks a place the export painted over the scene.
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(0);
        composer.DrawEyedat(drawn, frames[k].Index, input, nullptr, false);
        const QByteArray& scenePicture = theirs.at(std::size_t(frames[k].VideoFrame));
        // Bands are 16 lines tall, the height of one 4:2:0 JPEG block row, so a band with nothing
        // drawn in it compresses to the same samples as the transcode.
        for (int top = 0; top < size.height(); top += 16) {
            bool blank = true;
            for (int y = top; y < top + 16; ++y)
                for (int x = 0; x < size.width(); ++x)
                    blank = blank && drawn.pixel(x, y) == 0;
            if (!blank)
                continue;
            ++untouchedBands;
            // The luma plane comes first, width × height bytes, with one luma line per picture
            // line.
            const int luma = size.width() * size.height(), chromaWidth = size.width() / 2;
            ASSERT_EQ(ours[k].mid(top * size.width(), 16 * size.width()),
                      scenePicture.mid(top * size.width(), 16 * size.width()))
                << "lines " << top << " on";
            for (int plane = 0; plane < 2; ++plane) {
                // Each colour plane is a quarter of luma, and its lines are half as many and half
                // as wide. For example, top 32 of plane 1 starts at 19200 + 4800 + 16 × 80 = 25280
                // and spans 8 colour lines.
                const int at = luma + plane * luma / 4 + top / 2 * chromaWidth;
                ASSERT_EQ(ours[k].mid(at, 8 * chromaWidth), scenePicture.mid(at, 8 * chromaWidth))
                    << "colour plane " << plane << ", lines " << top << " on";
            }
        }
        // The current point sits on the sample, in the current-point colour.
        const QPoint gaze(eyedata.GetHorzEyePos(frames[k].Index), eyedata.GetVertEyePos(frames[k].Index));
        const QRgb point = shown[k].pixel(gaze + QPoint(3, 0));
        // Compression shifts colours, so the current point is checked as strongly red rather than
        // exactly red.
        EXPECT_GT(qRed(point), 200);
        EXPECT_LT(qGreen(point) + qBlue(point), 100);
    }
    // More untouched bands than frames means the sample comparison above ran in at least one band
    // of most frames, not just a few.
    EXPECT_GT(untouchedBands, int(frames.size()));
}

} // namespace
