// `vistrel --export-batch` as its own process, as a terminal or a scheduler runs it.
#include "tests/batch/BatchFixtures.h"
#include "tests/support/FileChecks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

struct TFinished
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TFinished Finish(QProcess& process)
{
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TFinished RunProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(VISTREL_PLAYER, arguments);
    return Finish(process);
}

// Waits until every temporary file in `folder` holds at least `bytes`, and there are `count` of them.
bool WaitForPartFiles(const QString& folder, int count, qint64 bytes)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        const QStringList parts = PartFilesIn(folder);
        if (parts.size() == count && std::all_of(parts.begin(), parts.end(), [&](const QString& part) {
                return QFileInfo(QDir(folder).filePath(part)).size() >= bytes;
            }))
            return true;
        QThread::msleep(2);
    }
    return false;
}

TEST(CommandLineBatchProcessTest, TheProgramTakesTheBatchForm)
{
    const TFinished help = RunProgram({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.contains("Usage: vistrel --export-batch LIST.csv [-j N] [--rows K-M] [--summary OUT.csv]\n"
                                  "               [--skip-done]\n"));
    EXPECT_TRUE(help.Out.contains("Relative paths in the list are read from\nthe list's folder."));

    BatchFixtures study;
    const TFinished unknown =
        RunProgram({"--export-batch", study.List("recording,output\na.eyd,a.avi\n"), "--fps", "5"});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains("Error: Unknown option '--fps'.\n\nUsage: vistrel --export-batch"))
        << qPrintable(unknown.Err);
}

// A stopped row leaves no video under its name, so that a file there always
// marks a finished one.
TEST(CommandLineBatchProcessTest, InterruptionStopsTheRunningRowsWithoutAFileAndStartsNoMore)
{
    BatchFixtures study;
    // An hour of data each: far more frames than are written before the signal.
    study.Recording("hour.eyd", 216000);
    const QString list = study.List("recording,output,player_size\n"
                                    "hour.eyd,one.avi,32x24\n"
                                    "hour.eyd,two.avi,32x24\n"
                                    "hour.eyd,three.avi,32x24\n");
    QProcess process;
    process.start(VISTREL_PLAYER, {"--export-batch", list, "-j", "2"});
    ASSERT_TRUE(process.waitForStarted());
    // Raw 32 x 24 frames take 2304 bytes each.
    ASSERT_TRUE(WaitForPartFiles(study.Path(""), 2, 100000));
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    const TFinished run = Finish(process);
    EXPECT_EQ(run.ExitCode, 130) << qPrintable(run.Err);

    const QStringList lines = run.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(run.Out);
    static const QRegularExpression interrupted("^Row [12] interrupted after (\\d+) frames: no file written$");
    for (const QString& line : lines.mid(0, 2)) {
        const QRegularExpressionMatch match = interrupted.match(line);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(line);
        EXPECT_GE(match.captured(1).toInt(), 30);
    }
    EXPECT_EQ(lines[2], "0 of 3 exports done, 0 failed, the rest stopped.");
    EXPECT_TRUE(study.AviFiles().isEmpty());
    EXPECT_TRUE(PartFilesIn(study.Path("")).isEmpty());
}

// A study stopped by Ctrl+C goes on with --skip-done from where it ended:
// the tables finished are left as they are, the stopped video is made again
// whole, and the summary, never written while stopped, covers every row.
TEST(CommandLineBatchProcessTest, SkipDoneGoesOnAfterAnInterruptedRun)
{
    BatchFixtures study;
    study.Recording("short.eyd", 120);
    // Ten minutes: 18000 frames, far more than are written before the signal.
    study.Recording("long.eyd", 36000);
    const QString list = study.List("recording,output,events_csv,player_size\n"
                                    "short.eyd,,short-events.csv,\n"
                                    "long.eyd,long.avi,long-events.csv,16x12\n"
                                    "short.eyd,short.avi,,16x12\n");
    const QString summary = study.Path("summary.csv");
    const QStringList arguments{"--export-batch", list, "-j", "1", "--summary", summary};
    QProcess process;
    process.start(VISTREL_PLAYER, arguments);
    ASSERT_TRUE(process.waitForStarted());
    // Raw 16 x 12 frames take 576 bytes each.
    ASSERT_TRUE(WaitForPartFiles(study.Path(""), 1, 20000));
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    const TFinished stopped = Finish(process);
    EXPECT_EQ(stopped.ExitCode, 130) << qPrintable(stopped.Err);
    const QStringList lines = stopped.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(stopped.Out);
    EXPECT_EQ(lines[0], "Row 1 ok: wrote " + study.Path("short-events.csv"));
    static const QRegularExpression interrupted("^Row 2 interrupted after \\d+ frames: kept (.*)$");
    EXPECT_EQ(interrupted.match(lines[1]).captured(1), study.Path("long-events.csv")) << qPrintable(lines[1]);
    EXPECT_EQ(lines[2], "1 of 3 exports done, 0 failed, the rest stopped.");
    EXPECT_TRUE(study.AviFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(summary));
    EXPECT_TRUE(PartFilesIn(study.Path("")).isEmpty());

    // Marked, so that a second writing would show.
    study.WriteBytes("short-events.csv", "kept");
    study.WriteBytes("long-events.csv", "kept too");
    const TFinished resumed = RunProgram(QStringList(arguments) << "--skip-done");
    EXPECT_EQ(resumed.ExitCode, 0) << qPrintable(resumed.Err);
    EXPECT_EQ(resumed.Out, "Row 1 skipped: done before\n"
                           "Row 2 ok: wrote 18000 frames to " + study.Path("long.avi") + "; 1 done before\n"
                           "Row 3 ok: wrote 60 frames to " + study.Path("short.avi") + "\n"
                           "3 of 3 exports done (1 skipped as done before), 0 failed.\n"
                           "Wrote the summary of 3 recordings to " + summary + "\n");
    EXPECT_EQ(AviFixtures::ProbeVideo(study.Path("long.avi")).Frames, 18000);
    EXPECT_EQ(FileContents(study.Path("short-events.csv")), "kept");
    EXPECT_EQ(FileContents(study.Path("long-events.csv")), "kept too");
    EXPECT_EQ(FileContents(summary).count('\n'), 4);
}

} // namespace
