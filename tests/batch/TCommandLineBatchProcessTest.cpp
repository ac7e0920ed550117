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
    EXPECT_TRUE(help.Out.contains("Usage: vistrel --export-batch LIST.csv [-j N] [--rows K-M] [--verbose]\n"));
    EXPECT_TRUE(help.Out.contains("Relative paths in the list are read from\nthe list's folder."));

    BatchFixtures study;
    const TFinished unknown =
        RunProgram({"--export-batch", study.List("recording,output\na.eyd,a.avi\n"), "--fps", "5"});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains("Error: Unknown option '--fps'.\n\nUsage: vistrel --export-batch"))
        << qPrintable(unknown.Err);
}

TEST(CommandLineBatchProcessTest, InterruptionFinishesTheRunningFilesAndStartsNoMore)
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
    static const QRegularExpression interrupted("^Row ([12]) interrupted after (\\d+) frames: (.*)$");
    for (const QString& line : lines.mid(0, 2)) {
        const QRegularExpressionMatch match = interrupted.match(line);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(line);
        const QString file = study.Path(match.captured(1) == "1" ? "one.avi" : "two.avi");
        EXPECT_EQ(match.captured(3), file);
        EXPECT_GE(match.captured(2).toInt(), 30);
        EXPECT_EQ(AviFixtures::ProbeVideo(file).Frames, match.captured(2).toInt());
    }
    EXPECT_EQ(lines[2], "0 of 3 exports done, 0 failed, the rest stopped.");
    EXPECT_EQ(study.AviFiles(), (QStringList{"one.avi", "two.avi"}));
    EXPECT_TRUE(PartFilesIn(study.Path("")).isEmpty());
}

} // namespace
