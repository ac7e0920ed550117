#include "timeline/TThreadedTimer.h"

#include "timeline/TTickCount.h"
#include "timeline/TTimerThread.h"

TThreadedTimer::TThreadedTimer(QObject* AOwner) : QObject(AOwner), FTimerThread(std::make_unique<TTimerThread>(this)) {}

TThreadedTimer::~TThreadedTimer()
{
    FDestroying = true;
    FEnabled = false;
    FTimerThread.reset();
}

void TThreadedTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    if (value)
        Enable();
    else
        Disable();
}

void TThreadedTimer::Enable()
{
    FEnabled = true;
    // The clock runs even when a zero interval keeps the ticks away, so that disabling
    // always stores a meaningful position.
    FStartTick = TickDiff(GetTickCount(), static_cast<uint32_t>(FPositionFromStart));
    if (!MayRun())
        return;
    // The worker's next wait returns at once without a tick, so the first tick comes
    // one full interval after enabling.
    FTimerThread->SignalStop();
    FTimerThread->Release();
}

void TThreadedTimer::Disable()
{
    FEnabled = false;
    FPositionFromStart = TickDiff(GetTickCount(), static_cast<uint32_t>(FStartTick));
    FTimerThread->Hold();
}

bool TThreadedTimer::MayRun() const
{
    return Interval() > 0 || FAllowZero;
}

uint32_t TThreadedTimer::Interval() const
{
    return FTimerThread->Interval();
}

void TThreadedTimer::SetInterval(uint32_t value)
{
    if (value == Interval())
        return;
    const bool wasEnabled = FEnabled;
    SetEnabled(false);
    FTimerThread->SetInterval(value);
    SetEnabled(wasEnabled);
}

QThread::Priority TThreadedTimer::ThreadPriority() const
{
    return FTimerThread->ThreadPriority();
}

void TThreadedTimer::SetThreadPriority(QThread::Priority value)
{
    FTimerThread->SetThreadPriority(value);
}

void TThreadedTimer::DoTimer(uint64_t epoch)
{
    if (!FEnabled || FDestroying || epoch != FTimerThread->Epoch())
        return;
    // A handler may free this timer, so nothing of it is touched after the emission. An
    // exception from a handler unwinds through Qt's emission cleanly and ends here.
    try {
        emit Timer();
    } catch (...) {
        // A failing tick is dropped silently; the timer keeps running.
    }
}
