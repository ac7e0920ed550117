#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A worker thread that, each time it is woken, runs a step of work over and
// over until the step says there is nothing more to do; once it has not been
// woken for IdleDelay it runs an idle step the same way, until woken again.
// The AVI reader decodes the pictures after the one shown with it while the
// caller draws that one, and those a step back may need while a person looks.
// Stop waits for the step in hand to end; a later Wake starts the worker again.
class TDecodeAhead
{
public:
    static constexpr std::chrono::milliseconds IdleDelay{250};

    TDecodeAhead(std::function<bool()> step, std::function<bool()> idleStep);
    ~TDecodeAhead();
    TDecodeAhead(const TDecodeAhead&) = delete;
    TDecodeAhead& operator=(const TDecodeAhead&) = delete;

    void Wake();
    void Stop();

private:
    void Run();
    // Runs `step` until it has nothing more to do, the worker is woken again
    // or stops; false when woken or stopping.
    bool RunSteps(std::unique_lock<std::mutex>& lock, const std::function<bool()>& step);
    bool Interrupted() const { return FWoken || FStopping; }

    std::function<bool()> FStep;
    std::function<bool()> FIdleStep;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWakeUp;
    bool FWoken = false;
    bool FStopping = false;
};
