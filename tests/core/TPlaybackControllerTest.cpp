/*
 * Tests TPlaybackController by handing it a millisecond clock that the fixture advances by hand,
 * and by counting every signal it emits. Each test loads a timeline (length, eye rate, sample
 * count and two further fields), calls the controller, then checks the current time, the clock
 * time, what a tick returns and how often each signal fired. Real time passes only through After,
 * which moves Now and then ticks, so the time between two calls is exact. Forget clears the counts
 * so that a check sees only the signals of the step under test.
 */
#include "core/TPlaybackController.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {
// 600 samples at 60 per second: 10 s, a sample every 16.67 ms.
const TPlaybackController::TTimeline Sixty{10000, TRationalRate(60), 600, false, 0};

// A controller on a real clock the test moves by hand, and what it announced.
class PlaybackController : public ::testing::Test
{
protected:
    // Each of the six signals feeds one field below: RunningChanges and Speeds record the order
    // and the arguments, while the others only count.
    PlaybackController()
    {
        QObject::connect(&Playback, &TPlaybackController::CurrentTimeChanged, [this] { ++TimeChanges; });
        QObject::connect(&Playback, &TPlaybackController::FrameDue, [this] { ++FramesDue; });
        QObject::connect(&Playback, &TPlaybackController::RunningChanged,
                         [this](bool running) { RunningChanges.push_back(running); });
        QObject::connect(&Playback, &TPlaybackController::RangeChanged, [this] { ++RangeChanges; });
        QObject::connect(&Playback, &TPlaybackController::SpeedChanged, [this](int index) { Speeds.push_back(index); });
        QObject::connect(&Playback, &TPlaybackController::VideoOffsetChanged, [this] { ++OffsetChanges; });
    }

    // Leaves the controller and Now as they are, so tests call it just before the step whose
    // signals they check.
    void Forget()
    {
        TimeChanges = FramesDue = RangeChanges = OffsetChanges = 0;
        RunningChanges.clear();
        Speeds.clear();
    }

    // Real milliseconds pass and the playback timer ticks.
    TPlaybackController::TTick After(int milliseconds)
    {
        // Now moves before Tick reads it; After(0) ticks with no time passing and shows the state
        // at that moment.
        Now += milliseconds;
        return Playback.Tick();
    }

    // Lies beyond INT_MAX, while every expected time is a few seconds, so the controller must work
    // from differences between readings and not from a reading itself.
    int64_t Now = 5'000'000'000;
    // The lambda reads Now at each call, so moving Now moves the controller's real time without
    // any other call.
    TPlaybackController Playback{[this] { return Now; }};
    int TimeChanges = 0;
    int FramesDue = 0;
    int RangeChanges = 0;
    int OffsetChanges = 0;
    std::vector<bool> RunningChanges;
    std::vector<int> Speeds;
};
} // namespace

// Settings made before Load show what it resets: time and offset go back to 0, while speed and
// range mode survive. RangeStart is 5000 because range mode, switched on at 3000, placed the range
// 2 s ahead. SampleStep 17 is where sample 1 first shows at 60 Hz, since 1000 / 60 = 16.67 rounds
// up.
TEST_F(PlaybackController, LoadingStartsPausedAtZeroAndAsksForTheFirstFrame)
{
    Playback.SetSpeedIndex(0);
    Playback.SetCurrentTime(3000);
    Playback.SetRangeMode(true);
    Playback.SetVideoOffset(700);
    Forget();
    Playback.Load(Sixty);
    EXPECT_TRUE(Playback.Loaded());
    EXPECT_EQ(Playback.Timeline(), Sixty);
    EXPECT_EQ(Playback.CurrentTime(), 0);
    EXPECT_EQ(Playback.ClockTime(), 0);
    EXPECT_EQ(Playback.VideoOffset(), 0);
    EXPECT_EQ(FramesDue, 1);
    EXPECT_EQ(OffsetChanges, 1);
    // Speed and range are the player's, not the recording's.
    EXPECT_EQ(Playback.SpeedIndex(), 0);
    EXPECT_TRUE(Playback.RangeMode());
    EXPECT_EQ(Playback.RangeStart(), 5000);
    EXPECT_EQ(Playback.SampleStep(), 17);

    Playback.Play();
    After(100);
    Forget();
    // Unloading while playing stops playback and announces one RunningChanged(false).
    Playback.Unload();
    EXPECT_FALSE(Playback.Loaded());
    EXPECT_FALSE(Playback.Running());
    EXPECT_EQ(RunningChanges, std::vector<bool>{false});
    EXPECT_EQ(Playback.CurrentTime(), 0);
    // Without a recording, the time shown changes but neither the clock nor a frame request
    // follows.
    Playback.SetCurrentTime(400);
    EXPECT_EQ(FramesDue, 0) << "nothing to draw without a recording";
    EXPECT_EQ(Playback.ClockTime(), 0);
}

TEST_F(PlaybackController, TheTimeShownMovesThePausedClockAndAsksForItsFrame)
{
    Playback.Load(Sixty);
    struct Case
    {
        const char* what;
        std::function<void()> request;
        int time;
        int timeChanges;
        int framesDue;
    };
    // SetCurrentTime with an unchanged time announces nothing, but Seek to the same 2500 still
    // announces. Scrolls add to the current time, so -250 - 1000 = -1250, and a scroll of three
    // times INT_MAX saturates at INT_MAX. With range mode off, StartTime and EndTime are the
    // data's 0 and 10000.
    const Case cases[] = {
        {"a new time", [&] { Playback.SetCurrentTime(2500); }, 2500, 1, 1},
        {"the same time again", [&] { Playback.SetCurrentTime(2500); }, 2500, 0, 0},
        {"a click on the time shown", [&] { Playback.Seek(2500); }, 2500, 1, 1},
        {"a click elsewhere", [&] { Playback.Seek(-250); }, -250, 1, 1},
        {"a scroll", [&] { Playback.ScrollTime(-1000); }, -1250, 1, 1},
        {"a scroll by nothing", [&] { Playback.ScrollTime(0); }, -1250, 0, 0},
        {"a scroll past the end of int", [&] { Playback.ScrollTime(int64_t(INT_MAX) * 3); }, INT_MAX, 1, 1},
        {"to the start", [&] { Playback.GoTo(Playback.StartTime()); }, 0, 1, 1},
        {"to the end", [&] { Playback.GoTo(Playback.EndTime()); }, 10000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        c.request();
        EXPECT_EQ(Playback.CurrentTime(), c.time);
        EXPECT_EQ(Playback.ClockTime(), c.time);
        EXPECT_EQ(TimeChanges, c.timeChanges);
        EXPECT_EQ(FramesDue, c.framesDue);
        EXPECT_FALSE(Playback.Running());
    }
}

TEST_F(PlaybackController, WhilePlayingTheTimeShownLastsUntilTheNextTick)
{
    Playback.Load(Sixty);
    Playback.SetCurrentTime(1000);
    Playback.Play();
    Forget();
    // While running, Seek and SetCurrentTime change only the time shown and request no frame. The
    // next tick overwrites it with the clock's 1000 + 40 = 1040.
    Playback.Seek(5000);
    Playback.SetCurrentTime(6000);
    EXPECT_EQ(Playback.CurrentTime(), 6000);
    EXPECT_EQ(FramesDue, 0);
    const TPlaybackController::TTick tick = After(40);
    EXPECT_EQ(tick.Time, 1040);
    EXPECT_EQ(Playback.CurrentTime(), 1040);

    // Going somewhere moves the running clock itself, at once.
    Forget();
    // GoTo resets the running clock to 7000, so 30 ms later the tick reads 7030.
    Playback.GoTo(7000);
    EXPECT_EQ(FramesDue, 1);
    EXPECT_EQ(Playback.ClockTime(), 7000);
    EXPECT_EQ(After(30).Time, 7030);
    EXPECT_TRUE(Playback.Running());
}

TEST_F(PlaybackController, PlaysAtEachSpeedWithTheSampleOfTheScaledClock)
{
    Playback.Load(Sixty);
    const struct
    {
        int index;
        int after400;
    } cases[] = {{0, 1100}, {1, 1200}, {2, 1400}, {3, 1800}, {4, 2600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Playback.SetSpeedIndex(c.index);
        Playback.SetCurrentTime(1000);
        Playback.Play();
        // A tick with no time passed pins the freshly started clock at its start.
        EXPECT_EQ(After(0).Time, 1000);
        const TPlaybackController::TTick tick = After(400);
        EXPECT_EQ(tick.Time, c.after400);
        EXPECT_EQ(tick.SampleIndex, c.after400 * 60 / 1000);
        EXPECT_FALSE(tick.Stopped);
        EXPECT_EQ(Playback.CurrentTime(), c.after400);
        Now += 10;
        // Pause reads the clock at the moment of pausing, not at the last tick, so the 10 ms since
        // that tick count too, scaled by the speed.
        Playback.Pause();
        EXPECT_EQ(Playback.ClockTime(), c.after400 + int(10 * TScaledClock::Speeds[size_t(c.index)]));
    }
}

TEST_F(PlaybackController, ChangingSpeedOrPausingMidPlayKeepsTheTimeReached)
{
    Playback.Load(Sixty);
    Playback.SetCurrentTime(1000);
    Playback.Play();
    After(100);
    const auto expectNoJump = [&](const std::function<void()>& change) {
        const int from = Playback.ClockTime();
        change();
        EXPECT_EQ(Playback.ClockTime(), from);
    };
    Forget();
    // The default speed is index 2, so the steps run 3, 4, 4-capped... giving 3, 4, 3, 2, 1, 0, 1;
    // 30 ms pass between changes at differing speeds, and no change moves the clock.
    for (const int steps : {1, 1, -1, -1, -1, -1, 1}) {
        expectNoJump([&] { Playback.ChangeSpeed(steps); });
        Now += 30;
    }
    // Held at either end of the speeds offered, and announced each time.
    EXPECT_EQ(Speeds, (std::vector<int>{3, 4, 3, 2, 1, 0, 1}));
    Playback.ChangeSpeed(-5);
    Playback.ChangeSpeed(9);
    EXPECT_EQ(Speeds.back(), 4);
    // That makes seven changes in the loop plus two clamped ones, and each of the nine requests
    // one frame.
    EXPECT_EQ(FramesDue, 9) << "the speed shows beside the time";

    expectNoJump([&] { Playback.PlayPause(); });
    EXPECT_FALSE(Playback.Running());
    // The 500 ms spent paused do not move the clock when play resumes.
    Now += 500;
    expectNoJump([&] { Playback.PlayPause(); });
    EXPECT_TRUE(Playback.Running());
    EXPECT_EQ(RunningChanges, (std::vector<bool>{false, true}));
}

TEST_F(PlaybackController, StopsAtTheEndOfTheDataAndAtOnceWhenPlayedThere)
{
    // 500 ms of data holds 30 samples at 60 Hz. After 480 ms it still plays; at 520 ms the clock
    // passes the end, so the tick clamps to 500, shows the last sample 29 and stops.
    Playback.Load({500, TRationalRate(60), 30, false, 0});
    Playback.Play();
    EXPECT_EQ(RunningChanges, std::vector<bool>{true});
    EXPECT_FALSE(After(480).Stopped);
    const TPlaybackController::TTick last = After(40);
    EXPECT_TRUE(last.Stopped);
    EXPECT_EQ(last.Time, 500);
    EXPECT_EQ(last.SampleIndex, 29);
    EXPECT_FALSE(Playback.Running());
    EXPECT_EQ(Playback.ClockTime(), 500);
    EXPECT_EQ(Playback.CurrentTime(), 500);
    EXPECT_EQ(RunningChanges, (std::vector<bool>{true, false}));

    // Playing from the end stops again at the first tick, without moving.
    Playback.Play();
    const TPlaybackController::TTick again = After(20);
    EXPECT_TRUE(again.Stopped);
    EXPECT_EQ(Playback.ClockTime(), 500);
    // A paused tick only shows the clock's moment.
    EXPECT_FALSE(After(1000).Stopped);
}

// The end is where the last sample ends: it shows that sample whether playing
// stopped there or the time was put there, while a time past it shows none.
TEST_F(PlaybackController, TheEndShowsTheLastSample)
{
    struct TCase
    {
        TPlaybackController::TTimeline timeline;
        int time;
        int index;
    };
    // At 60 Hz, 10000 ms and 9999 ms both show sample 599, while 10001 ms falls past the data and
    // gives 600. At 50 Hz, 9980 = 499 × 20 is where sample 499 starts, so 9979 still shows 498.
    const TCase cases[] = {
        {Sixty, 10000, 599},
        {Sixty, 9999, 599},
        {Sixty, 10001, 600},
        {{10000, TRationalRate(50), 500, false, 0}, 10000, 499},
        {{10000, TRationalRate(50), 500, false, 0}, 9980, 499},
        {{10000, TRationalRate(50), 500, false, 0}, 9979, 498},
        // A length that ends inside a sample's period keeps that sample.
        {{333, TRationalRate(30), 10, false, 0}, 333, 9},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeline.SampleCount << " samples, " << c.time << " ms");
        Playback.Load(c.timeline);
        EXPECT_EQ(Playback.SampleIndexAt(c.time), c.index);
        Playback.SetCurrentTime(c.timeline.Length);
        // A paused tick at the timeline's length gives the last sample, like a stop at the end
        // does.
        EXPECT_EQ(After(20).SampleIndex, c.timeline.SampleCount - 1) << "paused at the end";
    }
}

TEST_F(PlaybackController, RangeModeStartsPlayAtTheRangeAndStopsAtItsEnd)
{
    Playback.Load(Sixty);
    Playback.SetRangeMode(true);
    Playback.SetRangeStart(2000);
    Playback.SetRangeEnd(6000);
    EXPECT_EQ(Playback.StartTime(), 2000);
    EXPECT_EQ(Playback.EndTime(), 6000);
    Playback.SetCurrentTime(0);
    Forget();
    // In range mode, Play from a time before the range first jumps to the range's start.
    Playback.Play();
    EXPECT_EQ(Playback.CurrentTime(), 2000);
    EXPECT_EQ(FramesDue, 1) << "the range's start is drawn before playing on";
    // The clock reaches 2000 + 4110 = 6110. Time and ClockTime clamp to the range end 6000, but
    // SampleIndex 366 is 6110 × 60 / 1000 = 366.6 truncated.
    const TPlaybackController::TTick end = After(4110);
    EXPECT_TRUE(end.Stopped);
    EXPECT_EQ(end.Time, 6000);
    EXPECT_EQ(end.SampleIndex, 366) << "the sample of the clock's time, not the last one";
    EXPECT_EQ(Playback.ClockTime(), 6000);
    Playback.Play();
    EXPECT_TRUE(After(20).Stopped);

    // A range beyond the data stops where the data ends, at the range's end.
    Playback.SetRangeStart(8000);
    Playback.SetRangeEnd(12000);
    // From 9900 the clock reaches 9950, then 10010, past the data's 10000. The tick stops, reports
    // the range end 12000 as its time, and gives sample 10010 × 60 / 1000 = 600.
    Playback.SetCurrentTime(9900);
    Playback.Play();
    EXPECT_FALSE(After(50).Stopped);
    const TPlaybackController::TTick past = After(60);
    EXPECT_TRUE(past.Stopped);
    EXPECT_EQ(past.Time, 12000);
    EXPECT_EQ(past.SampleIndex, 600);

    // With range mode off, start and end are the data's own 0 and 10000 again.
    Playback.SetRangeMode(false);
    EXPECT_EQ(Playback.StartTime(), 0);
    EXPECT_EQ(Playback.EndTime(), 10000);
}

TEST_F(PlaybackController, RangeModePlacesAFourSecondRangeTwoSecondsAhead)
{
    struct Case
    {
        int time;
        int start;
        int end;
    };
    // Each range runs from the time plus 2000 to the time plus 6000. At INT_MAX - 3000 the end
    // would overflow, so it is held at INT_MAX. No recording is loaded, so placing a range does
    // not need one.
    for (const Case& c : {Case{10000, 12000, 16000}, {-3000, -1000, 3000}, {INT_MAX - 3000, INT_MAX - 1000, INT_MAX}}) {
        SCOPED_TRACE(c.time);
        Playback.SetCurrentTime(c.time);
        Forget();
        Playback.SetRangeMode(true);
        EXPECT_TRUE(Playback.RangeMode());
        EXPECT_EQ(Playback.RangeStart(), c.start);
        EXPECT_EQ(Playback.RangeEnd(), c.end);
        Playback.SetRangeMode(false);
        EXPECT_FALSE(Playback.RangeMode());
        EXPECT_EQ(Playback.RangeEnd(), c.end) << "switching off keeps the range";
        // Switching range mode on and then off announces one range change each time.
        EXPECT_EQ(RangeChanges, 2);
    }
}

TEST_F(PlaybackController, StepsOneSampleFromTheSampleShown)
{
    Playback.Load(Sixty);
    struct Case
    {
        int from;
        int steps;
        int time;
    };
    // Sample 60 starts at exactly 1000 ms.
    for (const Case& c : {Case{1000, 1, 1017},
                          {999, 1, 1000},
                          {1001, -1, 984},
                          {0, -1, 0},
                          {0, 1, 17},
                          {-250, 1, 0},
                          {9984, 1, 9984},
                          {9984, -1, 9967},
                          {10000, -1, 9967}}) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
        Playback.SetCurrentTime(c.from);
        Playback.StepSamples(c.steps);
        EXPECT_EQ(Playback.CurrentTime(), c.time);
        EXPECT_EQ(Playback.ClockTime(), c.time);
    }

    // While playing the clock goes on from the new sample.
    Playback.SetSpeedIndex(0);
    Playback.SetCurrentTime(5000);
    Playback.Play();
    // At speed index 0 (a quarter of real time), 100 ms moves the clock from 5000 to 5025, which
    // is sample 301. One step back puts the clock at sample 300's start, and 400 ms more add 100
    // ms.
    After(100);
    Forget();
    Playback.StepSamples(-1);
    // A quarter of 100 ms on, the clock showed sample 301.
    EXPECT_EQ(Playback.ClockTime(), 5000);
    EXPECT_EQ(FramesDue, 1);
    EXPECT_EQ(After(400).Time, 5100);
    EXPECT_TRUE(Playback.Running());
}

// The clock runs on between the playback ticks and past the last one before a
// pause, ahead of the picture; a step goes from the picture a person sees.
TEST_F(PlaybackController, EveryStepMovesOneSamplePlayingOrPausedAtEverySpeed)
{
    for (int speed = 0; speed < int(TScaledClock::Speeds.size()); ++speed) {
        SCOPED_TRACE(testing::Message() << TScaledClock::SpeedText(speed).toStdString());
        Playback.Load(Sixty);
        Playback.SetSpeedIndex(speed);
        Playback.SetCurrentTime(3000);
        Playback.Play();
        // After 140 ms of play the clock runs ahead of the last tick. The 13 ms added before each
        // step make the gap grow, yet a step still moves one sample from the one shown.
        for (int tick = 0; tick < 7; ++tick)
            After(20);
        const auto shown = [this] { return Playback.SampleIndexAt(Playback.CurrentTime()); };
        // Between two ticks: each step shows the next or the previous sample at once.
        for (int step : {1, 1, -1, 1, -1, -1}) {
            Now += 13;
            const int before = shown();
            Playback.StepSamples(step);
            EXPECT_EQ(shown(), before + step) << "playing";
            EXPECT_EQ(After(0).SampleIndex, before + step) << "the tick that draws it";
        }
        After(20);
        // 17 ms pass after the last tick before the pause, so the paused clock stands beyond the
        // sample shown. Each step must still go from the picture and then bring the clock to it.
        Now += 17;
        Playback.Pause();
        for (int step : {1, 1, 1, 1, 1, 1, -1, -1, 1, -1, -1, -1}) {
            const int before = shown();
            Playback.StepSamples(step);
            EXPECT_EQ(shown(), before + step) << "paused";
            EXPECT_EQ(Playback.ClockTime(), Playback.CurrentTime());
        }
    }
}

TEST_F(PlaybackController, VideoOffsetIsAnnounced)
{
    // Without a recording, an offset change announces only itself, with no time change and no
    // frame request.
    Playback.SetVideoOffset(-1000);
    EXPECT_EQ(Playback.VideoOffset(), -1000);
    EXPECT_EQ(OffsetChanges, 1);
    EXPECT_EQ(TimeChanges + FramesDue, 0);
}
