#pragma once

#include <QObject>
#include <QThread>
#include <cstdint>
#include <memory>

class TTimerThread;

// Raises Timer on the GUI thread at a fixed interval, timed by a worker thread of
// its own, and keeps a clock that can be paused and repositioned.
//
// The clock's reading is the user's to compute:
//   Enabled() ? TickDiff(GetTickCount(), GetStartTick()) : PositionFromStart()
//
// Each tick is handed to the GUI thread synchronously, so handlers never overlap and
// a slow handler stretches the period. A handler may disable, re-enable or change the
// interval of its own timer, or free it. Exceptions from the handler are swallowed.
class TThreadedTimer : public QObject
{
    Q_OBJECT

public:
    explicit TThreadedTimer(QObject* AOwner = nullptr);
    // Calls no handler once begun and does not deadlock with a tick being handed over.
    ~TThreadedTimer() override;

    bool AllowZero() const { return FAllowZero; }
    void SetAllowZero(bool value) { FAllowZero = value; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    uint32_t Interval() const;
    void SetInterval(uint32_t value);

    QThread::Priority ThreadPriority() const;
    void SetThreadPriority(QThread::Priority value);

    // The tick count (ms) at which the running clock reads 0.
    int32_t GetStartTick() const { return FStartTick; }

    // The clock while disabled; writing it while enabled does not move the running clock.
    int32_t PositionFromStart() const { return FPositionFromStart; }
    void SetPositionFromStart(int32_t value) { FPositionFromStart = value; }

signals:
    void Timer();

private:
    friend class TTimerThread;

    void Enable();
    void Disable();
    bool MayRun() const;
    // Runs on the GUI thread; `epoch` tells which enabling the tick belongs to.
    void DoTimer(uint64_t epoch);

    std::unique_ptr<TTimerThread> FTimerThread;
    bool FEnabled = false;
    bool FAllowZero = false;
    bool FDestroying = false;
    int32_t FStartTick = 0;
    int32_t FPositionFromStart = 0;
};
