#include "video/TDecodeAhead.h"

TDecodeAhead::TDecodeAhead(std::function<bool()> step) : FStep(std::move(step)) {}

TDecodeAhead::~TDecodeAhead()
{
    Stop();
}

void TDecodeAhead::Wake()
{
    {
        const std::lock_guard lock(FMutex);
        FWoken = true;
    }
    if (!FThread.joinable())
        FThread = std::thread(&TDecodeAhead::Run, this);
    FWakeUp.notify_one();
}

void TDecodeAhead::Stop()
{
    if (!FThread.joinable())
        return;
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWakeUp.notify_one();
    FThread.join();
    FStopping = false;
    FWoken = false;
}

void TDecodeAhead::Run()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        FWakeUp.wait(lock, [this] { return FWoken || FStopping; });
        if (FStopping)
            return;
        FWoken = false;
        lock.unlock();
        while (!FStopping && FStep()) {
        }
        lock.lock();
    }
}
