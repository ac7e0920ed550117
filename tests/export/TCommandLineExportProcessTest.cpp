// `vistrel --export` as its own process, as a person at a terminal or a script
// runs it: what it writes, and how it ends when it is interrupted or the disk
// fills up.
#include "tests/support/FileChecks.h"
#include "tests/support/TEyedatWriter.h"
#include "tests/support/TFileSizeLimit.h"
#include "tests/video/AviFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TFinished
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class CommandLineExportProcessTest : public ::testing::Test
{
protected:
    // `samples` at 60 per second, the gaze walking to and fro.
    QString Recording(const QString& name, int samples) const
    {
        const QString path = FFixtures.Path(name);
        TEyedatWriter::Walk(samples).Save(path.toStdString());
        return path;
    }

    // Starts the program; `inChild` runs in the new process before the program does.
    void Start(QProcess& process, const QStringList& arguments, const std::function<void()>& inChild = {}) const
    {
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(VISTREL_PLAYER, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    static TFinished Finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    TFinished Run(const QStringList& arguments, const std::function<void()>& inChild = {}) const
    {
        QProcess process;
        Start(process, arguments, inChild);
        return Finish(process);
    }

    // Waits until the temporary file beside `name` holds at least `bytes`.
    bool WaitForPartFile(const QString& name, qint64 bytes) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            for (const QString& part : PartFilesIn(FFixtures.Path(""))) {
                if (part.startsWith("." + name + ".part-") && QFileInfo(FFixtures.Path(part)).size() >= bytes)
                    return true;
            }
            QThread::msleep(2);
        }
        return false;
    }

    AviFixtures FFixtures;
};

TEST_F(CommandLineExportProcessTest, FramesAndDurationFollowTheEyeData)
{
    // Ten seconds of 60 Hz data at 25 frames per second: 250 frames, ten seconds.
    const QString out = FFixtures.Path("ten.avi");
    const TFinished run = Run({"--export", out, Recording("ten.eyd", 600), "--player-size", "32x24", "--fps", "25"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    EXPECT_EQ(run.Out, "Wrote 250 frames to " + out + "\n");
    const QString probe = AviFixtures::RunTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                           "stream=nb_frames,r_frame_rate,duration", "-of",
                                                           "default=noprint_wrappers=1", out});
    EXPECT_EQ(probe, "r_frame_rate=25/1\nduration=10.000000\nnb_frames=250\n");
}

// Standard error is a pipe, as in a batch job's log: it gets our lines only,
// one for each tenth of the way; FFmpeg's, libx264's and Qt's own lines come
// with --verbose alone.
TEST_F(CommandLineExportProcessTest, TheTerminalGetsTheLibrariesLinesOnlyWhenVerbose)
{
    const QString recording = Recording("walk.eyd", 61);
    const auto run = [&](const QStringList& more) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("XDG_RUNTIME_DIR");
        process.setProcessEnvironment(environment);
        Start(process, QStringList{"--export", FFixtures.Path("walk.avi"), recording, "--player-size", "32x24",
                                   "--codec", "H264"} +
                           more);
        return Finish(process);
    };
    const TFinished quiet = run({});
    ASSERT_EQ(quiet.ExitCode, 0) << qPrintable(quiet.Err);
    QStringList tenths;
    for (const int done : {0, 3, 6, 9, 12, 15, 18, 21, 24, 27})
        tenths << QString("%1% (%2/30)").arg(done * 100 / 30).arg(done);
    EXPECT_EQ(quiet.Err, tenths.join('\n') + "\n100% (30/30)\n");

    const TFinished verbose = run({"--verbose"});
    ASSERT_EQ(verbose.ExitCode, 0) << qPrintable(verbose.Err);
    EXPECT_TRUE(verbose.Err.contains("[libx264 @ ")) << qPrintable(verbose.Err);
    EXPECT_TRUE(verbose.Err.contains("QStandardPaths: XDG_RUNTIME_DIR not set")) << qPrintable(verbose.Err);
    EXPECT_EQ(verbose.Out, quiet.Out);
}

TEST_F(CommandLineExportProcessTest, InterruptionFinishesTheFileWithTheFramesWritten)
{
    // An hour of data: far more frames than are written before the signal.
    const QString recording = Recording("hour.eyd", 216000);
    struct Case
    {
        const char* name;
        int signal;
        int exitCode; // -1: killed, no exit code
    };
    const Case cases[] = {{"int.avi", SIGINT, 130},  {"term.avi", SIGTERM, 143}, {"hup.avi", SIGHUP, 129},
                          {"quit.avi", SIGQUIT, 131}, {"pipe.avi", SIGPIPE, 141},  {"kill.avi", SIGKILL, -1}};
    for (const Case& c : cases) {
        const QString out = FFixtures.WriteBytes(c.name, "an earlier export");
        QProcess process;
        Start(process, {"--export", out, recording, "--player-size", "32x24"});
        // Some frames are written: raw 32 x 24 frames take 2304 bytes each.
        ASSERT_TRUE(WaitForPartFile(c.name, 100000)) << c.name;
        ASSERT_EQ(::kill(pid_t(process.processId()), c.signal), 0);
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (c.exitCode < 0) {
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
            // A hard kill never leaves a broken file under the name.
            EXPECT_EQ(FileContents(out), "an earlier export");
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.name;
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch wrote = QRegularExpression("^Wrote (\\d+) frames to (.*)\n$").match(printed);
        ASSERT_TRUE(wrote.hasMatch()) << qPrintable(printed);
        const int frames = wrote.captured(1).toInt();
        EXPECT_EQ(wrote.captured(2), out);
        EXPECT_GE(frames, 30) << c.name;
        EXPECT_LT(frames, 108000) << c.name;
        EXPECT_TRUE(err.endsWith(QString("\nInterrupted after %1 frames.\n").arg(frames))) << qPrintable(err);
        EXPECT_EQ(AviFixtures::ProbeVideo(out).Frames, frames) << c.name;
        EXPECT_EQ(int(AviFixtures::DecodeWithFfmpeg(out, 32, 24).size()), frames) << c.name;
    }
    // Only the hard kill leaves its temporary file behind, and the next export
    // of that name removes it.
    const QStringList parts = PartFilesIn(FFixtures.Path(""));
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0].startsWith(".kill.avi.part-"));
    const TFinished again = Run({"--export", FFixtures.Path("kill.avi"), Recording("short.eyd", 60), "--player-size",
                                 "32x24"});
    EXPECT_EQ(again.ExitCode, 0) << qPrintable(again.Err);
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

// A second signal while the first is being served abandons at once: no file
// is finished, the temporary file goes and the earlier file stays.
TEST_F(CommandLineExportProcessTest, ASecondSignalAbandonsTheFile)
{
    const QString recording = Recording("hour.eyd", 216000);
    const QString out = FFixtures.WriteBytes("twice.avi", "an earlier export");
    QProcess process;
    Start(process, {"--export", out, recording, "--player-size", "32x24"});
    ASSERT_TRUE(WaitForPartFile("twice.avi", 100000));
    // Stopped, both signals wait together, so the second comes before the
    // first can be acted on; two Ctrl+C would merge into one.
    const pid_t pid = pid_t(process.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    ASSERT_EQ(::kill(pid, SIGQUIT), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(process.exitCode() == 130 || process.exitCode() == 131) << process.exitCode();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).endsWith("\nStopped at once; no file was finished.\n"));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), "");
    EXPECT_EQ(FileContents(out), "an earlier export");
    EXPECT_EQ(PartFilesIn(FFixtures.Path("")), QStringList());
}

// A recording or video read only in part still gives its file, but says so in
// one line each and ends with code 3, without FFmpeg's own lines.
TEST_F(CommandLineExportProcessTest, PartlyReadInputsAreWrittenWithAWarning)
{
    const QString recording = Recording("four.eyd", 240);
    QFile damaged(Recording("damaged.eyd", 240));
    ASSERT_TRUE(damaged.open(QIODevice::Append));
    damaged.write(QByteArray(500, 'Z'));
    damaged.close();
    const QString video = FFixtures.MakeTestVideo("scene.avi", 32, 24, "25", 100, {"-c:v", "mjpeg"});
    QFile cut(video);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    struct Case
    {
        QStringList arguments;
        QString warning; // what the one warning line holds
    };
    const Case cases[] = {
        {{damaged.fileName()}, "Warning: The recording " + damaged.fileName() + " may be damaged. Reading stopped at byte"},
        {{recording, "--video", video}, " of the video " + video + " could not be decoded (frames "},
    };
    for (const Case& c : cases) {
        const QString out = FFixtures.Path("partial.avi");
        const TFinished run = Run(QStringList{"--export", out, "--player-size", "32x24"} + c.arguments);
        EXPECT_EQ(run.ExitCode, 3) << qPrintable(run.Err);
        const QStringList warnings = run.Err.split('\n').filter(QRegularExpression("^Warning: "));
        ASSERT_EQ(warnings.size(), 1) << qPrintable(run.Err);
        EXPECT_TRUE(warnings[0].contains(c.warning)) << qPrintable(warnings[0]);
        EXPECT_FALSE(run.Err.contains("corrupt", Qt::CaseInsensitive)) << qPrintable(run.Err);
        EXPECT_FALSE(run.Err.contains("[mjpeg") || run.Err.contains("[avi")) << qPrintable(run.Err);
        EXPECT_TRUE(run.Out.startsWith("Wrote ")) << qPrintable(run.Out);
        EXPECT_GT(AviFixtures::ProbeVideo(out).Frames, 0);
    }
}

TEST_F(CommandLineExportProcessTest, DiskFullWhileFinishingIsAFailure)
{
    const QString recording = Recording("short.eyd", 120);
    const QStringList options{recording, "--player-size", "32x24"};
    ASSERT_EQ(Run(QStringList{"--export", FFixtures.Path("room.avi")} + options).ExitCode, 0);
    const qint64 complete = QFileInfo(FFixtures.Path("room.avi")).size();

    // Every frame fits; the last byte of the index at the end does not.
    const QString out = FFixtures.WriteBytes("full.avi", "an earlier export");
    const TFinished run =
        Run(QStringList{"--export", out} + options, [complete] { TFileSizeLimit::Apply(rlim_t(complete - 1)); });
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.endsWith("\nError: Failed to add frame to AVI. File too large\n")) << qPrintable(run.Err);
    EXPECT_EQ(FileContents(out), "an earlier export");
    EXPECT_TRUE(PartFilesIn(FFixtures.Path("")).isEmpty());
}

} // namespace
