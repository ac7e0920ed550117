/*
 * Drives TExportEngine end to end and checks the file it writes with ffprobe- and ffmpeg-based
 * helpers from AviFixtures. Each test sets FEngine.Compose to paint frames, often encoding the
 * sample index in the pixel colour, then calls Run or Export; the fixture gives each run a new
 * TJobReporter whose progress calls go to OnProgress, where tests record events, cancel, or start
 * a nested run. FEngine and FWriter live for the whole test, so a compression chosen with
 * SetCompression carries into later runs. The cases cover frame and rate arithmetic, lining up a
 * background video, replacing an earlier file only once the new one is complete, failure and
 * refusal messages, cancelling, choosing the container from the name, and the burned-in timecode.
 */
#include "core/TExportEngine.h"
#include "core/TJobReporter.h"
#include "tests/support/FileChecks.h"
#include "tests/support/TFileSizeLimit.h"
#include "tests/video/AviFixtures.h"
#include "video/TAviCompressor.h"
#include "video/TAviReader.h"
#include "video/TAviWriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Output size for most runs; the decode calls pass the same 64 by 48.
const QSize Small(64, 48);

// Worked example: EyeData(60, 600, 30) is 10 s of samples at 60 per second, exported at 30 fps, so
// 300 frames that step two samples each.
TExportPlan::TInput EyeData(int fps, int count, int frameRate)
{
    TExportPlan::TInput input;
    input.EyeFPS = fps;
    input.Count = count;
    input.FrameRate = frameRate;
    return input;
}

// Each output frame carries its sample index in red and green, so the file
// tells which sample every frame shows.
void PaintIndex(QImage& picture, int index, int)
{
    // Red holds the index modulo 256 and green the high part; sample 598 paints red 86, green 2.
    // The video-frame argument is ignored.
    picture.fill(QColor(index % 256, index / 256, 77));
}

int IndexOf(const QImage& frame)
{
    // Reads the centre pixel and inverts PaintIndex: red 86 plus 256 times green 2 gives 598.
    const QRgb pixel = frame.pixel(frame.width() / 2, frame.height() / 2);
    return qRed(pixel) + 256 * qGreen(pixel);
}

class ExportEngineTest : public ::testing::Test
{
protected:
    // One run with a reporter of its own, which OnProgress hears and may cancel.
    TExportEngine::TResult Run(const TExportEngine::TRequest& request)
    {
        // The callback captures the reporter by reference, so OnProgress can cancel the run it is
        // hearing; it reads OnProgress on each call, so a test can swap it between runs.
        TJobReporter reporter([this, &reporter](qint64 done, qint64 total) {
            if (OnProgress)
                OnProgress(reporter, done, total);
        });
        return FEngine.Run(FWriter, request, reporter);
    }
    TExportEngine::TResult Export(const QString& name, const TExportPlan::TInput& plan, const QStringList& inputs = {})
    {
        // The request is the fixture path, the plan, Small, quality 10000, and the files being
        // read, which the engine refuses to overwrite.
        return Run({FFixtures.Path(name), plan, Small, 10000, inputs});
    }
    QString MessageOfExport(const QString& name, const TExportPlan::TInput& plan, const QStringList& inputs = {})
    {
        // Turns a thrown runtime_error into its message so table tests compare text; "no failure"
        // marks a run that finished.
        try {
            Export(name, plan, inputs);
        } catch (const std::runtime_error& e) {
            return QString::fromStdString(e.what());
        }
        return "no failure";
    }
    // Temporary part files in the fixture folder: exactly one while frames are written, none once
    // a run ends on any path.
    QStringList PartFiles() const { return PartFilesIn(FFixtures.Path("")); }
    void RecordProgress()
    {
        OnProgress = [this](TJobReporter&, qint64 done, qint64 total) {
            // The engine must report Running while it calls back.
            EXPECT_TRUE(FEngine.Running());
            FEvents.push_back(QString("%1/%2").arg(done).arg(total));
        };
    }

    AviFixtures FFixtures;
    TAviWriter FWriter;
    TExportEngine FEngine;
    std::function<void(TJobReporter& reporter, qint64 done, qint64 total)> OnProgress;
    std::vector<QString> FEvents;
};

TEST_F(ExportEngineTest, FramesAndRateFollowTheArithmetic)
{
    struct Case
    {
        const char* what;
        TExportPlan::TInput plan;
        int frames;
        const char* rate;
        // A firstIndex of -1 skips decoding for that case.
        int firstIndex, lastIndex; // -1: contents not decoded
    };
    TExportPlan::TInput range = EyeData(60, 600, 30);
    range.SelectedRange = true;
    range.RangeStart = 2000;
    // At 60 samples per second, 2000 to 6000 ms is samples 120 to 360; stepping two gives
    // (360-120)/2+1 = 121 frames, with both ends included.
    range.RangeEnd = 6000;
    // 100 samples at 50 per second and 96 at 48 are both 2 s, giving 50 and 32 frames at 25 and 16
    // fps. For 20 samples at 10 per second exported at 30 fps, the table expects 59 frames.
    const Case cases[] = {
        {"600 samples at 60 per second, 30 fps", EyeData(60, 600, 30), 300, "30/1", 0, 598},
        {"range 2000 to 6000 ms", range, 121, "30/1", 120, 360},
        {"25 fps declares exactly 25", EyeData(50, 100, 25), 50, "25/1", -1, -1},
        {"16 fps declares exactly 16", EyeData(48, 96, 16), 32, "16/1", -1, -1},
        {"a step below one sample repeats samples and ends", EyeData(10, 20, 30), 59, "30/1", -1, -1},
    };
    FEngine.Compose = PaintIndex;
    for (const Case& c : cases) {
        const TExportEngine::TResult result = Export("frames.avi", c.plan);
        EXPECT_EQ(result.FramesWritten, c.frames) << c.what;
        const AviFixtures::Probe probe = AviFixtures::ProbeVideo(result.FileName);
        EXPECT_EQ(probe.Frames, c.frames) << c.what;
        EXPECT_EQ(probe.FrameRate, c.rate) << c.what;
        EXPECT_EQ(QSize(probe.Width, probe.Height), Small);
        if (c.firstIndex < 0)
            continue;
        const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(result.FileName, 64, 48);
        ASSERT_EQ(int(decoded.size()), c.frames) << c.what;
        EXPECT_EQ(IndexOf(decoded.front()), c.firstIndex) << c.what;
        // Every decoded case maps 60 samples per second to 30 fps, so the second frame is two
        // samples on.
        EXPECT_EQ(IndexOf(decoded[1]), c.firstIndex + 2) << c.what;
        EXPECT_EQ(IndexOf(decoded.back()), c.lastIndex) << c.what;
    }
}

TEST_F(ExportEngineTest, EachOutputFrameShowsTheVideoFrameThatLinesUp)
{
    // A 25 fps scene whose frame n is a solid colour with red 6n.
    const QString scene = FFixtures.MakeWithFfmpeg(
        "scene.avi", {"-f", "lavfi", "-i", "color=c=black:size=64x48:rate=25,geq=r='6*N':g='128':b='200'", "-frames:v",
                      "40", "-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    TAviReader reader;
    reader.Open(scene);
    TExportPlan::TInput plan = EyeData(60, 80, 30);
    plan.AviEnabled = true;
    // At 25 fps a video frame lasts 40 ms, so 200 ms is the five frames the comment states.
    plan.AviStart = 200; // the video starts 5 frames after the eye data
    plan.VideoRate = TRationalRate(reader.Rate(), reader.Scale());
    // Frames before the video starts (negative index) or past its end show only the white fill.
    FEngine.Compose = [&reader](QImage& picture, int, int videoFrame) {
        picture.fill(Qt::white);
        if (videoFrame >= 0 && videoFrame < reader.FrameCount()) {
            QPainter painter(&picture);
            painter.drawImage(picture.rect(), reader.GetFrame(uint32_t(videoFrame)));
        }
    };
    const TExportEngine::TResult result = Export("aligned.avi", plan);
    const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(result.FileName, 64, 48);
    // TExportPlan is built from the same input here, so its frame list must match what the engine
    // wrote one for one.
    const std::vector<TExportPlan::TFrame> frames = TExportPlan(plan).Frames();
    ASSERT_EQ(decoded.size(), frames.size());
    // 80 samples at 60 per second are 1.33 s, which is 40 frames at 30 fps.
    ASSERT_EQ(frames.size(), 40u);
    // -5 at the start, then 0.833 video frames per output frame, truncated
    // toward zero, so frame 0 lasts from position -0.83 to 0.83.
    const int expected[] = {-5, -4, -3, -2, -1, 0, 0, 0, 1, 2, 3, 4, 5, 5, 6};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(frames[i].VideoFrame, expected[i]) << i;
    for (size_t i = 0; i < frames.size(); ++i) {
        const QRgb pixel = decoded[i].pixel(32, 24);
        if (frames[i].VideoFrame < 0) {
            EXPECT_EQ(pixel, qRgb(255, 255, 255)) << "background before the video, frame " << i;
        } else {
            // The scene's red is 6n for video frame n, so red tells which scene frame was drawn.
            EXPECT_EQ(qRed(pixel), 6 * frames[i].VideoFrame) << "output frame " << i;
        }
    }
}

TEST_F(ExportEngineTest, ExtensionAndTheEarlierFileKeptUntilTheNewOneIsComplete)
{
    // "clip" exists without an extension, but the export is written to "clip.avi", replacing the
    // older file there.
    const QString stray = FFixtures.WriteBytes("clip", "not a video");
    const QString old = FFixtures.WriteBytes("clip.avi", "an older export");
    FEngine.Compose = [&](QImage& picture, int index, int videoFrame) {
        // On every frame the old clip.avi is still intact and one part file exists, so new frames
        // go to a separate file until the end.
        EXPECT_EQ(FileContents(old), "an older export") << "while writing sample " << index;
        EXPECT_EQ(PartFiles().size(), 1);
        PaintIndex(picture, index, videoFrame);
    };

    const TExportEngine::TResult result = Export("clip", EyeData(60, 10, 30));
    EXPECT_EQ(result.FileName, old);
    // 10 samples at 60 per second give 5 frames at 30 fps.
    EXPECT_EQ(AviFixtures::ProbeVideo(old).Frames, 5);
    EXPECT_TRUE(PartFiles().isEmpty());
    EXPECT_EQ(FileContents(stray), "not a video") << "a file that merely lacks .avi is left alone";

    FEngine.Compose = PaintIndex;
    // This name is written as typed, while "clip.mkv.old" in the container test gets ".avi" added.
    EXPECT_EQ(Export("Clip.AVI.old", EyeData(60, 10, 30)).FileName, FFixtures.Path("Clip.AVI.old"));
}

// Out of room while the index is written at the end: a failure like any
// other, and the earlier file of that name is still there.
TEST_F(ExportEngineTest, FileThatCannotBeFinishedIsAFailure)
{
    FEngine.Compose = PaintIndex;
    const QString path = Export("full.avi", EyeData(60, 20, 30)).FileName;
    const qint64 complete = QFileInfo(path).size();
    const QByteArray earlier = FileContents(path);
    QString message;
    {
        // The first export fixed the exact finished size; the limit is one byte short, so writing
        // fails only while finishing. The scope lifts the limit before the checks.
        const TFileSizeLimit limit(rlim_t(complete - 1));
        message = MessageOfExport("full.avi", EyeData(60, 20, 30));
    }
    EXPECT_EQ(message, "Failed to add frame to AVI. File too large");
    EXPECT_EQ(FileContents(path), earlier);
    EXPECT_TRUE(PartFiles().isEmpty());
    EXPECT_FALSE(FEngine.Running());
}

TEST_F(ExportEngineTest, ProgressInOrderAndCleanUpOnEveryPath)
{
    RecordProgress();
    FEngine.Compose = [this](QImage& picture, int index, int videoFrame) {
        FEvents.push_back(QString("sample %1").arg(index));
        PaintIndex(picture, index, videoFrame);
    };
    Export("events.avi", EyeData(60, 6, 30));
    // Six samples give three frames. Each progress report comes before its frame's composition,
    // counts frames done so far, and the composition gets sample indices 0, 2 and 4. No final 3/3
    // is reported.
    EXPECT_EQ(FEvents, (std::vector<QString>{"0/3", "sample 0", "1/3", "sample 2", "2/3", "sample 4"}));
    EXPECT_FALSE(FEngine.Running());

    // A failing composition: the frames before it stay in a finished file.
    FEvents.clear();
    FEngine.Compose = [](QImage& picture, int index, int) {
        // Sample 8 is the fifth frame (0, 2, 4, 6, 8), so four frames precede it: the last
        // progress is 4/10 and the file decodes to four frames.
        if (index == 8)
            throw std::runtime_error("Cannot find the address of a decompressed video frame.");
        PaintIndex(picture, index, -1);
    };
    try {
        Export("broken.avi", EyeData(60, 20, 30));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find the address of a decompressed video frame.");
    }
    EXPECT_EQ(FEvents.back(), "4/10");
    EXPECT_FALSE(FEngine.Running());
    EXPECT_EQ(AviFixtures::DecodeWithFfmpeg(FFixtures.Path("broken.avi"), 64, 48).size(), 4u);

    // The writer's own failure reaches the caller with its message.
    FEvents.clear();
    FEngine.Compose = PaintIndex;
    try {
        // The folder is missing, so the writer fails before any progress is reported.
        Export("missing-folder/x.avi", EyeData(60, 20, 30));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot write " + FFixtures.Path("missing-folder/x.avi") +
                                                   ": the folder " + FFixtures.Path("missing-folder") +
                                                   " does not exist.");
    }
    EXPECT_TRUE(FEvents.empty()) << "it failed before the first frame";
    EXPECT_FALSE(FEngine.Running());
}

TEST_F(ExportEngineTest, RefusesBeforeTouchingAnything)
{
    RecordProgress();
    FEngine.Compose = PaintIndex;
    // busy.avi is a folder with something inside it.
    ASSERT_TRUE(QDir(FFixtures.Path("")).mkpath("busy.avi/inside"));
    ASSERT_TRUE(QDir(FFixtures.Path("")).mkpath("outdir"));
    const QString recording = FFixtures.WriteBytes("rec.avi.eyd", "a recording");
    const QString scene = FFixtures.WriteBytes("scene.avi", "a background video");
    const QByteArray linked = QFile::encodeName(FFixtures.Path("linked.avi"));
    // A hard link makes linked.avi the same file as the scene under another name.
    ASSERT_EQ(::link(QFile::encodeName(scene).constData(), linked.constData()), 0);
    const QString locked = FFixtures.WriteBytes("locked.avi", "a file marked read-only");
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A FIFO named like an AVI file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(FFixtures.Path("pipe.avi")).constData(), 0666), 0);
    const QStringList inputs{recording, scene};
    const QString beingRead = ": it is one of the files being read.";
    struct Case
    {
        QString name;
        TExportPlan::TInput plan;
        QString message;
    };
    const Case cases[] = {
        {"busy.avi", EyeData(60, 10, 30),
         "Cannot write " + FFixtures.Path("busy.avi") + ": it is a folder; name the AVI file to write."},
        {"locked.avi", EyeData(60, 10, 30), "Cannot write " + FFixtures.Path("locked.avi") + ": the file is read-only."},
        {"pipe.avi", EyeData(60, 10, 30),
         "Cannot write " + FFixtures.Path("pipe.avi") + ": it is a pipe (FIFO), not a regular file."},
        {"empty.avi", EyeData(60, 0, 30), "There are no eye samples to export."},
        {"rec.avi.eyd", EyeData(60, 10, 30), "Cannot write " + recording + beingRead},
        {"outdir/../scene", EyeData(60, 10, 30), "Cannot write " + FFixtures.Path("outdir/../scene.avi") + beingRead},
        {"linked.avi", EyeData(60, 10, 30), "Cannot write " + FFixtures.Path("linked.avi") + beingRead},
        {"outdir/", EyeData(60, 10, 30),
         "Cannot write " + FFixtures.Path("outdir/") + ": it is a folder; name the AVI file to write."},
        {"outdir", EyeData(60, 10, 30),
         "Cannot write " + FFixtures.Path("outdir") + ": it is a folder; name the AVI file to write."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOfExport(c.name, c.plan, inputs), c.message) << qPrintable(c.name);
    EXPECT_TRUE(FEvents.empty()) << "no frame begun";
    // Nothing was created, not even the names adding ".avi" could have produced.
    EXPECT_FALSE(QFile::exists(FFixtures.Path("empty.avi")));
    EXPECT_FALSE(QFile::exists(FFixtures.Path("outdir/.avi")));
    EXPECT_FALSE(QFile::exists(FFixtures.Path("outdir.avi")));
    EXPECT_EQ(FileContents(recording), "a recording");
    EXPECT_EQ(FileContents(scene), "a background video");
    EXPECT_EQ(FileContents(locked), "a file marked read-only");
    EXPECT_TRUE(PartFiles().isEmpty());
}

TEST_F(ExportEngineTest, CancelKeepsWhatWasWrittenAndASecondRunIsRefused)
{
    FEngine.Compose = PaintIndex;
    OnProgress = [this](TJobReporter& reporter, qint64 frame, qint64) {
        if (frame == 2) {
            // A second run on the same engine while the first is running must throw and create
            // nothing.
            EXPECT_THROW(Export("second.avi", EyeData(60, 10, 30)), std::runtime_error);
        }
        if (frame == 7)
            reporter.Cancel();
    };
    const TExportEngine::TResult result = Export("cancel.avi", EyeData(60, 100, 30));
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.FramesWritten, 7);
    EXPECT_EQ(AviFixtures::ProbeVideo(result.FileName).Frames, 7);
    EXPECT_FALSE(QFile::exists(FFixtures.Path("second.avi")));

    OnProgress = nullptr;
    // Each Run builds a new reporter, and the engine keeps no cancel from the last run.
    EXPECT_FALSE(Export("again.avi", EyeData(60, 10, 30)).Cancelled) << "a cancel lasts one run";
}

// Save As's cancel: what safe writing promises, the earlier file or none, and
// never a temporary file; a compressor with frames in flight changes nothing.
TEST_F(ExportEngineTest, CancelThatKeepsNothingLeavesTheEarlierFileOrNone)
{
    struct Case
    {
        const char* name;
        const char* earlier; // nullptr: no file of that name
        TFourCC codec;
        qint64 cancelAt;
    };
    // A cancelAt of 0 cancels on the first report, before any frame; the mp4 and MJPG mkv cases
    // cover other containers and an encoder that may hold frames.
    const Case cases[] = {
        {"kept.avi", "an older export", "", 5},     {"none.avi", nullptr, "", 5},
        {"first.avi", "an older export", "", 0},    {"none.mp4", nullptr, "", 12},
        {"kept.mkv", "an older export", "MJPG", 3},
    };
    FEngine.Compose = PaintIndex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.earlier ? FFixtures.WriteBytes(c.name, c.earlier) : FFixtures.Path(c.name);
        // An empty FourCC chooses the writer's default; FWriter is shared, so every case sets it.
        FWriter.SetCompression(c.codec, Small.width(), Small.height());
        OnProgress = [&](TJobReporter& reporter, qint64 frame, qint64) {
            EXPECT_EQ(PartFiles().size(), 1) << "the frames go to a temporary file, frame " << frame;
            if (frame == c.cancelAt)
                reporter.Cancel();
        };
        TExportEngine::TRequest request{path, EyeData(60, 100, 30), Small, 10000, {}};
        // Discard the new frames on cancel: the earlier file stays, or the path stays absent.
        request.KeepWhenStopped = false;
        const TExportEngine::TResult result = Run(request);
        EXPECT_TRUE(result.Cancelled);
        // FramesWritten still counts the frames written to the temporary file before the cancel.
        EXPECT_EQ(result.FramesWritten, c.cancelAt);
        if (c.earlier)
            EXPECT_EQ(FileContents(path), c.earlier);
        else
            EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(PartFiles().isEmpty());
        EXPECT_FALSE(FEngine.Running());
    }
}

TEST_F(ExportEngineTest, NameEndingPicksTheContainerWithTheExactRate)
{
    struct Case
    {
        QString typed;
        QString fourCC;
        QString written;
        const char* container; // the first of ffprobe's names
        const char* codec;
    };
    // The ending is matched in any letter case; an unknown ending like ".old" or no ending gets
    // ".avi". With no FourCC, mp4 holds h264 and AVI holds raw video.
    const Case cases[] = {
        {"clip.mp4", "", "clip.mp4", "mov", "h264"},
        {"CLIP.MKV", "MJPG", "CLIP.MKV", "matroska", "mjpeg"},
        {"clip.mkv.old", "", "clip.mkv.old.avi", "avi", "rawvideo"},
        {"movie", "MJPG", "movie.avi", "avi", "mjpeg"},
    };
    FEngine.Compose = PaintIndex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FWriter.SetCompression(c.fourCC, Small.width(), Small.height());
        const TExportEngine::TResult result = Export(c.typed, EyeData(50, 100, 25));
        EXPECT_EQ(result.FileName, FFixtures.Path(c.written));
        const AviFixtures::Probe probe = AviFixtures::ProbeVideo(result.FileName);
        EXPECT_EQ(probe.Container.section(',', 0, 0), c.container);
        EXPECT_EQ(probe.CodecName, c.codec);
        EXPECT_EQ(probe.FrameRate, "25/1");
        // 100 samples at 50 per second give 50 frames at 25 fps, stepping two samples, so frame 20
        // shows sample 40. The tolerance of 3 allows for lossy codecs.
        EXPECT_EQ(probe.Packets, 50);
        const std::vector<QImage> decoded = AviFixtures::DecodeWithFfmpeg(result.FileName, 64, 48);
        ASSERT_EQ(decoded.size(), 50u);
        EXPECT_NEAR(qRed(decoded[20].pixel(32, 24)), 40, 3) << "frame 20 shows sample 40";
    }
    // The mp4 keeps a 1/25 time base, so the rate is exact and not rounded.
    EXPECT_EQ(AviFixtures::ProbeVideo(FFixtures.Path("clip.mp4")).TimeBase, "1/25");
}

TEST_F(ExportEngineTest, CompressorTheContainerCannotHoldLeavesNothing)
{
    // Skips the test when this FFmpeg build cannot open an MP43 encoder at this size.
    if (!TAviCompressor::Find("MP43")->Opens(Small.width(), Small.height()))
        GTEST_SKIP() << "no MP43 encoder in this FFmpeg build";
    RecordProgress();
    FEngine.Compose = PaintIndex;
    FWriter.SetCompression("MP43", Small.width(), Small.height());
    // Refused before any frame: no progress, no output and no part file.
    EXPECT_EQ(MessageOfExport("clip.mp4", EyeData(60, 10, 30)),
              "MP4 files cannot hold MP43 video; choose another compressor or an AVI file.");
    EXPECT_TRUE(FEvents.empty()) << "no frame begun";
    EXPECT_FALSE(QFile::exists(FFixtures.Path("clip.mp4")));
    EXPECT_TRUE(PartFiles().isEmpty());
}

// The stamp is drawn over the composition in the lower left corner, outlined,
// so it shows on white and on black; the rest of the frame is untouched.
TEST_F(ExportEngineTest, TimecodeIsBurnedIntoTheCornerOnly)
{
    const QSize size(320, 240);
    // The corner is the lower quarter of the height across the left three quarters of the width:
    // at 320x240, y from 180 and 240 pixels wide.
    const QRect corner(0, size.height() * 3 / 4, size.width() * 3 / 4, size.height() / 4);
    for (const QColor background : {QColor(Qt::white), QColor(Qt::black), QColor(0, 128, 255)}) {
        SCOPED_TRACE(background.name().toStdString());
        FEngine.Compose = [background](QImage& picture, int, int) { picture.fill(background); };
        // 60 samples at 60 per second give 30 frames at 30 fps, the 30 checked below.
        TExportEngine::TRequest request{FFixtures.Path("plain.avi"), EyeData(60, 60, 30), size, 10000, {}};
        const QString plain = Run(request).FileName;
        request.FileName = FFixtures.Path("stamped.avi");
        request.Timecode = true;
        const QString stamped = Run(request).FileName;

        const std::vector<QImage> without = AviFixtures::DecodeWithFfmpeg(plain, size.width(), size.height());
        const std::vector<QImage> with = AviFixtures::DecodeWithFfmpeg(stamped, size.width(), size.height());
        ASSERT_EQ(with.size(), without.size());
        ASSERT_EQ(with.size(), 30u);
        for (size_t i : {size_t(0), size_t(29)}) {
            int light = 0;
            int dark = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb pixel = with[i].pixel(x, y);
                    if (!corner.contains(x, y)) {
                        // Outside the corner, each pixel must equal the unstamped file's.
                        ASSERT_EQ(pixel, without[i].pixel(x, y)) << "frame " << i << " at " << x << "," << y;
                        continue;
                    }
                    // An outlined stamp yields more than 50 near-white and more than 50 near-black
                    // pixels in the corner on every background, including the blue one that is
                    // neither.
                    light += qGray(pixel) > 230;
                    dark += qGray(pixel) < 30;
                }
            }
            EXPECT_GT(light, 50) << "frame " << i;
            EXPECT_GT(dark, 50) << "frame " << i;
        }
        // The text follows the samples: the first and the last frame differ.
        EXPECT_NE(with.front().copy(corner), with.back().copy(corner));
    }
}

} // namespace
