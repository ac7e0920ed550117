#include "core/TExportBatchRunner.h"
#include "tests/batch/BatchFixtures.h"
#include "tests/support/FileChecks.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The batch as a job: the frames of all rows through the one reporter, each
// row's outcome on the thread that runs it, and a stop through the reporter.
class ExportBatchRunnerTest : public ::testing::Test
{
protected:
    std::vector<TExportBatchList::TRow> Rows(const QString& list) const
    {
        const TExportBatchList batch = TExportBatchList::Read(FStudy.List(list));
        return batch.Slice(1, int(batch.Rows().size()));
    }

    BatchFixtures FStudy;
    const std::thread::id FCaller = std::this_thread::get_id();
};

TEST_F(ExportBatchRunnerTest, FramesOfAllRowsAndEachOutcomeReachTheCaller)
{
    FStudy.Recording("a.eyd", 120);
    FStudy.Recording("b.eyd", 180);
    FStudy.Recording("c.eyd", 60);
    TExportBatchRunner batch(TEnvironmentSettings(), 2,
                             Rows("recording,output,player_size\n"
                                  "a.eyd,a.avi,32x24\n"
                                  "b.eyd,b.avi,32x24\n"
                                  "c.eyd,c.avi,32x24\n"));
    QStringList told;
    batch.OnFinished = [&](const TExportBatchRunner::TOutcome& outcome) {
        EXPECT_EQ(std::this_thread::get_id(), FCaller);
        told << QString("row %1: %2").arg(outcome.Row).arg(outcome.Result.FramesWritten);
    };
    std::vector<std::pair<qint64, qint64>> progress;
    TJobReporter reporter([&](qint64 done, qint64 total) {
        EXPECT_EQ(std::this_thread::get_id(), FCaller);
        EXPECT_LE(done, total);
        if (!progress.empty()) {
            EXPECT_GE(done, progress.back().first) << "frames written only grow";
        }
        progress.emplace_back(done, total);
    });
    batch.Run(reporter);

    told.sort();
    EXPECT_EQ(told, (QStringList{"row 1: 60", "row 2: 90", "row 3: 30"}));
    ASSERT_EQ(batch.Result().size(), 3u);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{180, 180}));
    EXPECT_EQ(FStudy.AviFiles(), (QStringList{"a.avi", "b.avi", "c.avi"}));
}

// A row's files under their own names are finished ones, so a later run can
// take them as done: the stopped video leaves none, and an earlier file of its
// name stays as it was.
TEST_F(ExportBatchRunnerTest, StopLeavesNoUnfinishedVideoAndStartsNoMore)
{
    // An hour each: far more frames than are written before the stop.
    FStudy.Recording("long.eyd", 216000);
    const QByteArray earlier = "an earlier two.avi";
    FStudy.WriteBytes("two.avi", earlier);
    TExportBatchRunner batch(TEnvironmentSettings(), 1,
                             Rows("recording,output,player_size\n"
                                  "long.eyd,one.avi,32x24\n"
                                  "long.eyd,two.avi,32x24\n"
                                  "long.eyd,three.avi,32x24\n"));
    TJobReporter reporter([&reporter](qint64 done, qint64) {
        if (done > 0)
            reporter.Cancel();
    });
    batch.Run(reporter);

    ASSERT_EQ(batch.Result().size(), 1u);
    const TExportBatchRunner::TOutcome& outcome = batch.Result().front();
    EXPECT_EQ(outcome.Row, 1);
    EXPECT_TRUE(outcome.Error.isEmpty()) << qPrintable(outcome.Error);
    EXPECT_TRUE(outcome.Result.Cancelled);
    EXPECT_GT(outcome.Result.FramesWritten, 0);
    EXPECT_LT(outcome.Result.FramesWritten, 108000);
    EXPECT_EQ(FStudy.AviFiles(), QStringList{"two.avi"});
    EXPECT_EQ(FileContents(FStudy.Path("two.avi")), earlier);
    EXPECT_TRUE(PartFilesIn(FStudy.Path("")).isEmpty());
}

} // namespace
