/*
 * Runs the batch rows on a pool of worker threads. Each worker claims the next unstarted row under
 * the shared mutex, exports it as a TStudyRowJob and queues its outcome. The calling thread waits
 * on the condition variable, drains that queue, hands each outcome to OnFinished and keeps it,
 * then reports the totals that Frames estimates from the per-row states. Workers update those
 * states from the row job's progress callback and again when the row ends. The mutex guards the
 * states, the next-row index, the worker count and the queue.
 */
#include "core/TExportBatchRunner.h"

#include <QGuiApplication>
#include <QPalette>

#include <chrono>
#include <thread>

TExportBatchRunner::TExportBatchRunner(const TEnvironmentSettings& settings, int jobs,
                                       std::vector<TExportBatchList::TRow> rows, const TStudyRowJob::TOptions& options)
    : FSettings(settings), FOptions(options), FJobs(std::max(jobs, 1)), FRows(std::move(rows))
{
}

void TExportBatchRunner::Run(TJobReporter& reporter)
{
    // The composer takes system colours from the application's palette, which
    // Qt makes on first use: made here, the workers only read it.
    if (qGuiApp)
        QGuiApplication::palette();
    FStates.assign(FRows.size(), TRowState());
    FNextRow = 0;
    FOutcomes.clear();
    // There are never more workers than rows: 2 rows with 8 jobs start 2 threads. With no rows,
    // none start, the loop below is skipped and no progress is reported.
    const int workers = int(std::min(FRows.size(), size_t(FJobs)));
    FWorking = workers;
    // The jthreads join as Run returns, which is only after FWorking has reached zero, so every
    // worker has left Work by then.
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&] { Work(reporter); });

    std::unique_lock lock(FMutex);
    // The loop goes on until the last worker has left and the queue is empty, so an outcome pushed
    // just before the final notify is still drained.
    while (FWorking > 0 || !FFinished.empty()) {
        // The wait also paces the progress reports.
        FChanged.wait_for(lock, std::chrono::milliseconds(100), [this] { return !FFinished.empty() || FWorking == 0; });
        std::deque<TOutcome> finished = std::exchange(FFinished, {});
        // The totals are read under the same lock as the drained queue, so they agree with it.
        const auto [done, total] = Frames();
        // OnFinished and the reporter run without the lock, so workers are not held up by them.
        lock.unlock();
        for (TOutcome& outcome : finished) {
            if (OnFinished)
                OnFinished(outcome);
            FOutcomes.push_back(std::move(outcome));
        }
        reporter.Progress(done, total);
        lock.lock();
    }
}

void TExportBatchRunner::Work(const TJobReporter& reporter)
{
    std::unique_lock lock(FMutex);
    while (FNextRow < FRows.size() && !reporter.Stopping()) {
        // The index is claimed under the lock, so no two workers take the same row.
        const size_t index = FNextRow++;
        lock.unlock();
        TOutcome outcome = Export(FRows[index], index, reporter);
        lock.lock();
        // An ended job counts what it wrote, whether it failed or was stopped.
        TRowState& state = FStates[index];
        // A failed row keeps the last frame its progress reported. Setting Total to Done turns the
        // row's estimate into what was really written.
        if (outcome.Error.isEmpty())
            state.Done = outcome.Result.FramesWritten;
        state.Total = state.Done;
        FFinished.push_back(std::move(outcome));
        FChanged.notify_one();
    }
    --FWorking;
    FChanged.notify_one();
}

TExportBatchRunner::TOutcome TExportBatchRunner::Export(const TExportBatchList::TRow& row, size_t index,
                                                        const TJobReporter& reporter)
{
    TOutcome outcome;
    outcome.Row = row.Number;
    outcome.Output = row.Options.Output;
    TJobReporter rowReporter(
        [this, index](qint64 frame, qint64 frameCount) {
            const std::lock_guard guard(FMutex);
            FStates[index].Done = frame;
            FStates[index].Total = frameCount;
        },
        [&reporter] { return reporter.Stopping(); });
    try {
        TStudyRowJob job(row, FSettings, FOptions);
        job.Run(rowReporter);
        outcome.Study = job.Result();
        outcome.Result = outcome.Study.Video;
        outcome.Result.Cancelled = outcome.Study.Cancelled;
    } catch (const std::exception& e) {
        outcome.Error = QString::fromUtf8(e.what());
    }
    return outcome;
}

std::pair<qint64, qint64> TExportBatchRunner::Frames() const
{
    qint64 done = 0;
    qint64 known = 0;
    qint64 unknown = 0;
    qint64 sized = 0; // rows whose count says something of the rows to come
    for (const TRowState& state : FStates) {
        done += state.Done;
        known += state.Total.value_or(0);
        unknown += state.Total ? 0 : 1;
        sized += state.Total.value_or(0) > 0 ? 1 : 0;
    }
    // Rows whose count is unknown are each taken as the mean of the positive counts. For example,
    // totals 100 and 300 with one unknown give known 400, sized 2, so the total is 400 + 1*400/2 =
    // 600. A row that ended with 0 adds nothing to known and is not counted in sized.
    return {done, known + (sized > 0 ? unknown * known / sized : 0)};
}
