#pragma once

#include <QThread>
#include <cstdint>
#include <memory>

class TThreadedTimer;

// The worker of a TThreadedTimer: waits on its stop event for the interval and hands
// each tick to the GUI thread, blocking until the tick has been delivered.
// Everything but the worker loop is called on the GUI thread.
class TTimerThread : public QThread
{
public:
    explicit TTimerThread(TThreadedTimer* AOwner);
    // Ends the worker. A tick being handed over at that moment is served here (it
    // delivers nothing), so neither thread waits for the other.
    ~TTimerThread() override;

    uint32_t Interval() const;
    // Only while held.
    void SetInterval(uint32_t value);

    QThread::Priority ThreadPriority() const { return FPriority; }
    void SetThreadPriority(QThread::Priority value);

    // Signals the stop event: the current or next wait ends at once, without a tick.
    void SignalStop();
    // No ticks are handed over until the next Release.
    void Hold();
    // Lets the worker run (starting it the first time) and begins a new epoch: ticks
    // timed before this call are not delivered.
    void Release();
    uint64_t Epoch() const;

protected:
    void run() override;

private:
    struct TShared;

    void Execute();
    void HandOver(uint64_t epoch);
    void Finish();

    std::shared_ptr<TShared> FShared;
    QThread::Priority FPriority = QThread::NormalPriority;
};
