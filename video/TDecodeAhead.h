#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A worker thread that, each time it is woken, runs a step of work over and
// over until the step says there is nothing more to do. The AVI reader decodes
// the pictures after the one shown with it while the caller draws that one.
// Stop waits for the step in hand to end; a later Wake starts the worker again.
class TDecodeAhead
{
public:
    explicit TDecodeAhead(std::function<bool()> step);
    ~TDecodeAhead();
    TDecodeAhead(const TDecodeAhead&) = delete;
    TDecodeAhead& operator=(const TDecodeAhead&) = delete;

    void Wake();
    void Stop();

private:
    void Run();

    std::function<bool()> FStep;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWakeUp;
    bool FWoken = false;
    std::atomic<bool> FStopping = false;
};
