/*
 * Runs `--export-batch` in this process through `BatchCommandTest` and checks the per-row reports
 * and the closing count on stdout, the progress line on stderr, and which videos end up in the
 * study folder. A failing row leaves the others to finish and makes the exit code 1. `--rows` runs
 * only its slice. Mistakes in the arguments or the list exit with 2 before any video is written.
 * `Duration` formats the time left.
 */
#include "tests/batch/BatchCommandTest.h"
#include "tests/support/FileChecks.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using CommandLineBatchTest = BatchCommandTest;

TEST_F(CommandLineBatchTest, AFailedRowLeavesTheOthersToFinish)
{
    FStudy.Recording("a.eyd", 120);
    FStudy.Recording("c.eyd", 180);
    const QString list = FStudy.List("recording,output,player_size,fps,range\n"
                                     "a.eyd,a.avi,32x24,,\n"
                                     "missing.eyd,b.avi,32x24,,\n"
                                     "c.eyd,c,40x30,25,1000-3000\n");
    // With two jobs, rows run side by side, so their report lines may come in any order.
    const TRun run = Run({"--export-batch", list, "-j", "2"});
    EXPECT_EQ(run.ExitCode, 1);

    // Jobs end in any order; each says how it went.
    ASSERT_EQ(run.Out.size(), 4) << qPrintable(run.Out.join('\n'));
    // Sorting the three row lines makes the check independent of finishing order; the count line
    // stays last.
    QStringList jobs = run.Out.mid(0, 3);
    jobs.sort();
    EXPECT_EQ(jobs, (QStringList{"Row 1 ok: wrote 60 frames to " + FStudy.Path("a.avi"),
                                 "Row 2 failed: Cannot open file " + FStudy.Path("missing.eyd") +
                                     ". No such file or directory.",
                                 "Row 3 ok: wrote 51 frames to " + FStudy.Path("c.avi")}));
    EXPECT_EQ(run.Out[3], "2 of 3 exports done, 1 failed.");
    // The progress total 111 is the 60 + 51 frames of the two rows that export; the missing
    // recording adds none.
    EXPECT_TRUE(run.Err.endsWith("] 100% (111/111)\n")) << qPrintable(run.Err);

    EXPECT_EQ(FStudy.AviFiles(), (QStringList{"a.avi", "c.avi"}));
    EXPECT_TRUE(PartFilesIn(FStudy.Path("")).isEmpty());
    const AviFixtures::Probe a = AviFixtures::ProbeVideo(FStudy.Path("a.avi"));
    EXPECT_EQ(a.Frames, 60);
    EXPECT_EQ(a.Width, 32);
    const AviFixtures::Probe c = AviFixtures::ProbeVideo(FStudy.Path("c.avi"));
    EXPECT_EQ(c.Frames, 51);
    EXPECT_EQ(c.FrameRate, "25/1");
    EXPECT_EQ(c.Width, 40);
}

TEST_F(CommandLineBatchTest, RowsRunsExactlyItsSlice)
{
    QString list = "recording,output,player_size\n";
    // Each output is the recording's file name plus ".avi", so row 2 writes "2.eyd.avi".
    for (int n = 1; n <= 4; ++n)
        list += QString("%1,%1.avi,16x12\n").arg(QFileInfo(FStudy.Recording(QString("%1.eyd").arg(n), 60)).fileName());
    const QString path = FStudy.List(list);
    // Uses the attached forms `--export-batch=LIST` and `-j1` to check that they parse like the
    // separate ones.
    const TRun run = Run({"--export-batch=" + path, "--rows", "2-3", "-j1"});
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    // 60 samples at 60 per second make one second, which the test expects as 30 frames.
    EXPECT_EQ(run.Out, (QStringList{"Row 2 ok: wrote 30 frames to " + FStudy.Path("2.eyd.avi"),
                                    "Row 3 ok: wrote 30 frames to " + FStudy.Path("3.eyd.avi"),
                                    "2 of 2 exports done, 0 failed."}));
    EXPECT_EQ(FStudy.AviFiles(), (QStringList{"2.eyd.avi", "3.eyd.avi"}));
}

TEST_F(CommandLineBatchTest, RefusedBeforeAnyJobStarts)
{
    FStudy.Recording("a.eyd", 60);
    const QString good = FStudy.WriteBytes("good.csv", "recording,output\na.eyd,a.avi\n");
    // The last row is wrong, so even the first is not exported.
    const QString bad = FStudy.WriteBytes("bad.csv", "recording,output,fps\na.eyd,a.avi,\na.eyd,b.avi,61\n");
    struct Case
    {
        QStringList arguments;
        QString error;
        // The usage text follows only errors in the command line, not errors about the list or its
        // rows.
        bool usage;
    };
    const Case cases[] = {
        {{"--export-batch", good, "--bogus"}, "Error: Unknown option '--bogus'.", true},
        {{"--export-batch", good, "a.eyd"}, "Error: Unexpected argument 'a.eyd': the list names the recordings.", true},
        {{"--export-batch"}, "Error: --export-batch needs a value.", true},
        {{"--export-batch", good, "-j", "0"}, "Error: -j expects a whole number of jobs from 1 to 256, not '0'.", true},
        {{"--export-batch", good, "--rows", "3-2"},
         "Error: --rows expects K-M, row numbers counted from 1 with K not after M, not '3-2'.",
         true},
        {{"--export-batch", good, "--rows", "2"}, "Error: The list has rows 1 to 1, so it has no rows 2-2.", false},
        {{"--export-batch", bad},
         "Error: " + bad + " line 3, column fps expects a whole number of frames per second from 1 to 60, not '61'.",
         false},
        {{"--export-batch", FStudy.Path("none.csv")},
         "Error: Cannot open file " + FStudy.Path("none.csv") + ". No such file or directory.",
         false},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.ExitCode, 2) << qPrintable(c.arguments.join(' '));
        // Only the first stderr line is compared, since usage may follow it.
        EXPECT_EQ(run.Err.section('\n', 0, 0), c.error);
        EXPECT_EQ(run.Err.contains("Usage: vistrel --export-batch LIST.csv"), c.usage) << qPrintable(run.Err);
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_TRUE(FStudy.AviFiles().isEmpty());
}

TEST(CommandLineBatchTimeLeftTest, MinutesAndSecondsThenHours)
{
    // Under an hour the time shows as m:ss, from 3600 s on as h:mm:ss, and hours grow past 99
    // without wrapping.
    for (const auto& [seconds, text] : {std::pair<qint64, const char*>{0, "0:00"},
                                        {65, "1:05"},
                                        {3599, "59:59"},
                                        {3600, "1:00:00"},
                                        {7389, "2:03:09"},
                                        {360000, "100:00:00"}})
        EXPECT_EQ(TCommandLineBatch::Duration(seconds), text) << seconds;
}

} // namespace
