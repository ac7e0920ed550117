#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TExportBatchList.h"
#include "core/TExportEngine.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Runs the rows of a batch list as exports side by side on worker threads,
// each a TCommandLineExportJob of its own, so a job that fails leaves the
// others running. The thread that calls Run hears of every finished job and of
// the frames written over all jobs.
class TExportBatchRunner
{
public:
    struct TOutcome
    {
        int Row = 0;
        QString Output; // as the list names it
        TExportEngine::TResult Result;
        QString Error; // empty when the export went through
    };

    TExportBatchRunner(const TEnvironmentSettings& settings, int jobs);

    // Returns when every row has finished, or, once `stopRequested` answers
    // true, when the running jobs have finished their files; rows not started
    // by then are left out. `onProgress` is told the frames written and the
    // frames of all rows: until a row's export has started its count is taken
    // as the mean of those known.
    void Run(const std::vector<TExportBatchList::TRow>& rows, const std::function<void(const TOutcome&)>& onFinished,
             const std::function<void(qint64 done, qint64 total)>& onProgress,
             const std::function<bool()>& stopRequested);

private:
    struct TRowState
    {
        qint64 Done = 0;
        std::optional<qint64> Total;
    };

    void Work(const std::vector<TExportBatchList::TRow>& rows, const std::function<bool()>& stopRequested);
    TOutcome Export(const TExportBatchList::TRow& row, size_t index, const std::function<bool()>& stopRequested);
    std::pair<qint64, qint64> Frames() const;

    TEnvironmentSettings FSettings;
    int FJobs;
    std::mutex FMutex;
    std::condition_variable FChanged;
    size_t FNextRow = 0;
    int FWorking = 0;
    std::vector<TRowState> FStates;
    std::deque<TOutcome> FFinished;
};
