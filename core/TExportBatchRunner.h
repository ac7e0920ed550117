#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TExportBatchList.h"
#include "core/TExportEngine.h"
#include "core/TJob.h"
#include "core/TStudyRowJob.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Runs the rows of a batch list side by side on worker threads, each a
// TStudyRowJob of its own (its analyses, then its export), so a row that
// fails leaves the others running. The thread that runs the batch hears of
// every finished row and of the frames written over all rows.
class TExportBatchRunner : public TJob
{
public:
    struct TOutcome
    {
        int Row = 0;
        QString Output; // as the list names it
        TExportEngine::TResult Result;
        QString Error; // empty when the row went through
        TStudyRowJob::TResult Study; // the analyses; Study.Video is Result
    };

    TExportBatchRunner(const TEnvironmentSettings& settings, int jobs, std::vector<TExportBatchList::TRow> rows,
                       const TStudyRowJob::TOptions& options = {});

    // Told of each row as it ends, on the thread that runs the batch.
    std::function<void(const TOutcome&)> OnFinished;

    // Returns when every row has finished, or, once the reporter says to
    // stop, when the running jobs have finished their files; rows not started
    // by then are left out. The progress is the frames written of the frames
    // of all rows: until a row's export has started its count is taken as the
    // mean of those known. The reporter is asked to stop from the workers.
    void Run(TJobReporter& reporter) override;
    // The rows that ended, in the order they ended.
    const std::vector<TOutcome>& Result() const { return FOutcomes; }

private:
    struct TRowState
    {
        qint64 Done = 0;
        std::optional<qint64> Total;
    };

    void Work(const TJobReporter& reporter);
    TOutcome Export(const TExportBatchList::TRow& row, size_t index, const TJobReporter& reporter);
    std::pair<qint64, qint64> Frames() const;

    TEnvironmentSettings FSettings;
    TStudyRowJob::TOptions FOptions;
    int FJobs;
    std::vector<TExportBatchList::TRow> FRows;
    std::mutex FMutex;
    std::condition_variable FChanged;
    size_t FNextRow = 0;
    int FWorking = 0;
    std::vector<TRowState> FStates;
    std::deque<TOutcome> FFinished;
    std::vector<TOutcome> FOutcomes;
};
