#include "timeline/TThreadedTimer.h"
#include "timeline/TTickCount.h"

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

// Bounds are generous on the slow side so that a loaded machine cannot fail them;
// the lower bounds are what the timer promises.
namespace {
constexpr int kPatience = 5000;

int32_t Clock(const TThreadedTimer& timer)
{
    return timer.Enabled() ? TickDiff(GetTickCount(), static_cast<uint32_t>(timer.GetStartTick()))
                           : timer.PositionFromStart();
}

void Serve(int milliseconds)
{
    QTest::qWait(milliseconds);
}

// Counts the ticks of one timer and the moments they came. A receiver of its own, so
// that each tick can ask who raised it.
struct TTickLog : QObject
{
    explicit TTickLog(TThreadedTimer& timer)
    {
        QObject::connect(&timer, &TThreadedTimer::Timer, this, &TTickLog::Tick);
    }
    void Tick()
    {
        EXPECT_TRUE(Sender == nullptr || Sender == sender());
        Sender = sender();
        Moments.push_back(GetTickCount());
    }
    int Count() const { return static_cast<int>(Moments.size()); }
    bool WaitFor(int count) const
    {
        return QTest::qWaitFor([&] { return Count() >= count; }, kPatience);
    }

    QObject* Sender = nullptr;
    std::vector<uint32_t> Moments;
};
} // namespace

TEST(ThreadedTimer, StartsDisabledWithItsDefaults)
{
    TThreadedTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.AllowZero());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_EQ(timer.ThreadPriority(), QThread::NormalPriority);
    EXPECT_EQ(timer.GetStartTick(), 0);
    EXPECT_EQ(timer.PositionFromStart(), 0);
}

TEST(ThreadedTimer, TicksOnTheGuiThreadWithItselfAsSender)
{
    TThreadedTimer timer;
    TTickLog log(timer);
    bool onGuiThread = true;
    QObject::connect(&timer, &TThreadedTimer::Timer, [&] {
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(log.WaitFor(3));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(log.Sender, &timer);
}

TEST(ThreadedTimer, ClockPausesResumesAndRepositions)
{
    TThreadedTimer timer;
    timer.SetEnabled(true);
    const int32_t start = timer.GetStartTick();
    timer.SetEnabled(true);
    EXPECT_EQ(timer.GetStartTick(), start) << "enabling twice must not restart the clock";

    Serve(200);
    timer.SetEnabled(false);
    const int32_t paused = timer.PositionFromStart();
    EXPECT_GE(paused, 200);
    EXPECT_LT(paused, 200 + kPatience);
    Serve(100);
    EXPECT_EQ(Clock(timer), paused) << "a disabled clock stands still";

    timer.SetEnabled(true);
    EXPECT_GE(Clock(timer), paused);
    EXPECT_LT(Clock(timer), paused + 50) << "the clock resumes where it stopped";

    timer.SetEnabled(false);
    timer.SetPositionFromStart(5000);
    timer.SetEnabled(true);
    EXPECT_GE(Clock(timer), 5000);
    EXPECT_LT(Clock(timer), 5050);

    timer.SetPositionFromStart(-7);
    EXPECT_GE(Clock(timer), 5000) << "writing the position does not move a running clock";
}

TEST(ThreadedTimer, FirstTickComesOneIntervalAfterEnabling)
{
    TThreadedTimer timer;
    TTickLog log(timer);
    timer.SetInterval(200);
    timer.SetPositionFromStart(5000);
    const uint32_t enabledAt = GetTickCount();
    timer.SetEnabled(true);
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_GE(TickDiff(log.Moments[0], enabledAt), 199);

    // Disabled and enabled again while the worker is in the middle of its next wait:
    // again one full interval, not the rest of the old one.
    Serve(50);
    timer.SetEnabled(false);
    Serve(50);
    const uint32_t reenabledAt = GetTickCount();
    timer.SetEnabled(true);
    ASSERT_TRUE(log.WaitFor(2));
    EXPECT_GE(TickDiff(log.Moments[1], reenabledAt), 199);
}

TEST(ThreadedTimer, IntervalChangeKeepsTheClockAndRestartsThePhase)
{
    TThreadedTimer timer;
    TTickLog log(timer);
    timer.SetInterval(400);
    const uint32_t enabledAt = GetTickCount();
    timer.SetEnabled(true);
    Serve(250);
    const int32_t start = timer.GetStartTick();

    timer.SetInterval(400); // unchanged: the phase goes on
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_LT(TickDiff(log.Moments[0], enabledAt), 600) << "a restarted phase would tick at 650";
    EXPECT_EQ(timer.GetStartTick(), start);

    // The worker is in the middle of another 400 ms wait; the new interval replaces it.
    Serve(50);
    const uint32_t changedAt = GetTickCount();
    timer.SetInterval(100);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100u);
    EXPECT_LE(std::abs(timer.GetStartTick() - start), 2) << "the clock runs on through the change";
    ASSERT_TRUE(log.WaitFor(2));
    EXPECT_GE(TickDiff(log.Moments[1], changedAt), 99);
    EXPECT_LT(TickDiff(log.Moments[1], changedAt), 300) << "the old wait must not deliver";

    timer.SetEnabled(false);
    timer.SetInterval(30); // while disabled: stays disabled
    EXPECT_FALSE(timer.Enabled());
}

TEST(ThreadedTimer, ZeroIntervalRunsOnlyWhenAllowed)
{
    TThreadedTimer timer;
    TTickLog log(timer);
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    Serve(100);
    EXPECT_EQ(log.Count(), 0);

    timer.SetEnabled(false);
    timer.SetAllowZero(true);
    timer.SetEnabled(true);
    EXPECT_TRUE(log.WaitFor(20)) << "ticks follow one another as fast as they are taken";
}

TEST(ThreadedTimer, DisabledTimerDeliversNothingEvenFromATickInFlight)
{
    TThreadedTimer timer;
    TTickLog log(timer);
    timer.SetAllowZero(true);
    timer.SetInterval(0);
    timer.SetEnabled(true);
    ASSERT_TRUE(log.WaitFor(1));
    // Not serving events: the worker is now blocked in a hand-off.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.SetEnabled(false);
    const int count = log.Count();
    Serve(100);
    EXPECT_EQ(log.Count(), count);
}

TEST(ThreadedTimer, FailingHandlerIsSwallowedAndTicksGoOn)
{
    TThreadedTimer timer;
    int calls = 0;
    QObject::connect(&timer, &TThreadedTimer::Timer, [&] {
        ++calls;
        throw std::runtime_error("tick failed");
    });
    timer.SetInterval(2);
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 3; }, kPatience));
    EXPECT_TRUE(timer.Enabled());
}

// The repeat pattern: each tick disables its timer, does its step, and enables it
// again, sometimes through an interval change, so each step is a full interval apart.
TEST(ThreadedTimer, HandlerMayDisableReenableAndRetimeItsOwnTimer)
{
    TThreadedTimer timer;
    std::vector<uint32_t> moments;
    QObject::connect(&timer, &TThreadedTimer::Timer, [&] {
        timer.SetEnabled(false);
        moments.push_back(GetTickCount());
        timer.SetInterval(moments.size() % 2 ? 40 : 30);
        if (moments.size() < 6)
            timer.SetEnabled(true);
    });
    timer.SetInterval(30);
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moments.size() >= 6; }, kPatience));
    for (size_t i = 1; i < moments.size(); ++i)
        EXPECT_GE(TickDiff(moments[i], moments[i - 1]), 29) << i;
    Serve(150);
    EXPECT_EQ(moments.size(), 6u) << "a handler that leaves its timer disabled stops it";
}

// The emission goes on inside Qt after the timer is gone; the handlers after the one
// that freed it are not called.
TEST(ThreadedTimer, HandlerMayFreeItsOwnTimer)
{
    auto* timer = new TThreadedTimer;
    int calls = 0;
    int lateCalls = 0;
    QObject::connect(timer, &TThreadedTimer::Timer, [&] {
        ++calls;
        delete timer;
    });
    QObject::connect(timer, &TThreadedTimer::Timer, [&] { ++lateCalls; });
    timer->SetAllowZero(true);
    timer->SetInterval(0);
    timer->SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, kPatience));
    Serve(50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lateCalls, 0);
}

TEST(ThreadedTimer, FreedByItsOwnerWithTheOwner)
{
    auto owner = std::make_unique<QObject>();
    auto* timer = new TThreadedTimer(owner.get());
    TTickLog log(*timer);
    timer->SetAllowZero(true);
    timer->SetInterval(0);
    timer->SetEnabled(true);
    ASSERT_TRUE(log.WaitFor(1));
    owner.reset();
    const int count = log.Count();
    Serve(50);
    EXPECT_EQ(log.Count(), count);
}

// Repeat timers are created at a press and freed at a release, often while their
// worker is handing a tick over. Freeing must neither deadlock nor call a handler
// once destruction has begun; some timers are freed from other timers' handlers.
TEST(ThreadedTimer, StressCreatingAndFreeingTimersWithTicksInFlight)
{
    struct TSlot
    {
        std::unique_ptr<TThreadedTimer> Timer;
        bool Freed = false;
    };
    constexpr int kSlots = 6;
    constexpr int kRounds = 60;
    std::vector<TSlot> entries(kSlots);
    int lateCalls = 0;
    int ticks = 0;

    const auto create = [&](int index) {
        TSlot& slot = entries[index];
        slot.Timer = std::make_unique<TThreadedTimer>();
        slot.Freed = false;
        slot.Timer->SetAllowZero(true);
        slot.Timer->SetInterval(index % 3);
        QObject::connect(slot.Timer.get(), &TThreadedTimer::Timer, [&, index] {
            if (entries[index].Freed)
                ++lateCalls;
            ++ticks;
            // Now and then free a neighbour from inside this tick.
            TSlot& neighbour = entries[(index + 1) % kSlots];
            if (ticks % 7 == 0 && neighbour.Timer) {
                neighbour.Freed = true;
                neighbour.Timer.reset();
            }
        });
        slot.Timer->SetEnabled(true);
    };

    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kSlots; ++i)
            if (!entries[i].Timer)
                create(i);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // let hand-offs pile up
        TSlot& victim = entries[round % kSlots];
        victim.Freed = true;
        victim.Timer.reset();
        QCoreApplication::processEvents();
    }
    for (TSlot& slot : entries) {
        slot.Freed = true;
        slot.Timer.reset();
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(lateCalls, 0);
    EXPECT_GT(ticks, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}
