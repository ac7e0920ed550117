#include "core/TExportBatchRunner.h"

#include "core/TCommandLineExportJob.h"

#include <QGuiApplication>
#include <QPalette>

#include <chrono>
#include <thread>

TExportBatchRunner::TExportBatchRunner(const TEnvironmentSettings& settings, int jobs)
    : FSettings(settings), FJobs(std::max(jobs, 1))
{
}

void TExportBatchRunner::Run(const std::vector<TExportBatchList::TRow>& rows,
                             const std::function<void(const TOutcome&)>& onFinished,
                             const std::function<void(qint64, qint64)>& onProgress,
                             const std::function<bool()>& stopRequested)
{
    // The composer takes system colours from the application's palette, which
    // Qt makes on first use: made here, the workers only read it.
    if (qGuiApp)
        QGuiApplication::palette();
    FStates.assign(rows.size(), TRowState());
    FNextRow = 0;
    const int workers = int(std::min(rows.size(), size_t(FJobs)));
    FWorking = workers;
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&] { Work(rows, stopRequested); });

    std::unique_lock lock(FMutex);
    while (FWorking > 0 || !FFinished.empty()) {
        // The wait also paces the progress reports.
        FChanged.wait_for(lock, std::chrono::milliseconds(100), [this] { return !FFinished.empty() || FWorking == 0; });
        std::deque<TOutcome> finished = std::exchange(FFinished, {});
        const auto [done, total] = Frames();
        lock.unlock();
        for (const TOutcome& outcome : finished)
            onFinished(outcome);
        onProgress(done, total);
        lock.lock();
    }
}

void TExportBatchRunner::Work(const std::vector<TExportBatchList::TRow>& rows,
                              const std::function<bool()>& stopRequested)
{
    std::unique_lock lock(FMutex);
    while (FNextRow < rows.size() && !stopRequested()) {
        const size_t index = FNextRow++;
        lock.unlock();
        TOutcome outcome = Export(rows[index], index, stopRequested);
        lock.lock();
        // An ended job counts what it wrote, whether it failed or was stopped.
        TRowState& state = FStates[index];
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
                                                        const std::function<bool()>& stopRequested)
{
    TOutcome outcome;
    outcome.Row = row.Number;
    outcome.Output = row.Options.Output;
    try {
        TCommandLineExportJob job(row.Options, FSettings);
        outcome.Result = job.Run(
            [this, index](int frame, int frameCount) {
                const std::lock_guard guard(FMutex);
                FStates[index].Done = frame;
                FStates[index].Total = frameCount;
            },
            stopRequested);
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
    return {done, known + (sized > 0 ? unknown * known / sized : 0)};
}
