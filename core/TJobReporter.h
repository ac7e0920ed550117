#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// What passes between a running job and whoever runs it: the job tells how far
// it has come and asks whether to stop; the runner listens, and may ask it to
// stop from any thread. A job asked to stop ends after the step in hand.
class TJobReporter
{
public:
    using TProgress = std::function<void(qint64 done, qint64 total)>;
    using TStopRequest = std::function<bool()>;

    TJobReporter() = default;
    // `stopRequested` is asked along with Cancel, from any of the job's threads.
    explicit TJobReporter(TProgress onProgress, TStopRequest stopRequested = {});
    TJobReporter(const TJobReporter&) = delete;
    TJobReporter& operator=(const TJobReporter&) = delete;

    // Told by the job before each step, with the steps done so far, on the
    // thread that runs the job.
    void Progress(qint64 done, qint64 total) const;
    void Cancel() { FCancelled = true; }
    bool Stopping() const;

private:
    TProgress FOnProgress;
    TStopRequest FStopRequested;
    std::atomic<bool> FCancelled{false};
};
