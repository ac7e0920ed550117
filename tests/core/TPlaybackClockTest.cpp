#include "core/TPlaybackClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(PlaybackClock, SampleAndVideoFrameOfAMoment)
{
    // 60 Hz eye data: a sample every 16.67 ms, truncated toward zero.
    const TRationalRate rate(60);
    EXPECT_EQ(rate.IndexAt(0), 0);
    EXPECT_EQ(rate.IndexAt(16), 0);
    EXPECT_EQ(rate.IndexAt(17), 1);
    EXPECT_EQ(rate.IndexAt(-17), -1);
    // A 25 fps video of 250 frames starting at 1 s of the eye data.
    struct Case
    {
        int Time, Frame;
    };
    for (const Case c : {Case{990, 0}, {959, -1}, {1080, 2}, {10999, 249}, {11000, 249}, {60000, 249}})
        EXPECT_EQ(TPlaybackClock::VideoFrameAt(c.Time, 1000, TRationalRate(25), 250), c.Frame) << c.Time;
    EXPECT_EQ(TPlaybackClock::Truncated(1e12), INT_MAX);
    EXPECT_EQ(TPlaybackClock::Truncated(-1e12), INT_MIN);
    EXPECT_EQ(TPlaybackClock::Truncated(std::nan("")), 0);
}

TEST(PlaybackClock, FirstSampleFromAMomentOn)
{
    // 60 Hz: sample 3 starts at 50 ms, which 3 x (1000 / 60) misses by a hair.
    const TRationalRate rate(60);
    struct Case
    {
        double Time;
        int Sample;
    };
    for (const Case c : {Case{0, 0}, {-40, 0}, {50, 3}, {50.1, 4}, {49.9, 3}, {1000, 60}, {5000, 100}, {1e30, 100}})
        EXPECT_EQ(TPlaybackClock::FirstSampleFrom(c.Time, rate, 100), c.Sample) << c.Time;
}

TEST(PlaybackClock, StopsAtTheEndOfTheDataOrOfTheRange)
{
    struct Case
    {
        int Time;
        bool RangeMode;
        std::optional<int> Stop;
    };
    // 10 s of eye data, a range from 2 s to 4 s.
    for (const Case c : {Case{9999, false, std::nullopt},
                         {10000, false, 10000},
                         {12000, false, 10000},
                         {3999, true, std::nullopt},
                         {4000, true, 4000},
                         {10500, true, 4000}})
        EXPECT_EQ(TPlaybackClock::StopTime(c.Time, 10000, c.RangeMode, 4000), c.Stop) << c.Time << c.RangeMode;
    // A range reaching past the data stops at the data's end, showing the range's end.
    EXPECT_EQ(TPlaybackClock::StopTime(10000, 10000, true, 12000), 12000);
}

TEST(PlaybackClock, StepsOneSampleAtATimeWithinTheRecording)
{
    // 600 samples at 60 Hz: sample k shows from the first whole millisecond of k × 16.67 on.
    const TRationalRate rate(60);
    EXPECT_EQ(rate.StartTime(0), 0);
    EXPECT_EQ(rate.StartTime(1), 17);
    // Sample 60 starts at exactly 1 s (floating point once put it at 1001 ms).
    EXPECT_EQ(rate.StartTime(60), 1000);
    EXPECT_EQ(rate.StartTime(599), 9984);
    struct Case
    {
        int Time, Steps;
        std::optional<int> Step;
    };
    for (const Case c : {Case{0, 1, 17},
                         {0, -1, std::nullopt},
                         {16, -1, std::nullopt},
                         {1000, 1, 1017},
                         {1000, -1, 984},
                         {999, 1, 1000},
                         {1001, -1, 984},
                         {9984, 1, std::nullopt},
                         {9984, -1, 9967},
                         // At and past the end, where playback stops showing the last sample.
                         {10000, 1, std::nullopt},
                         {10000, -1, 9967},
                         {12000, -1, 9967},
                         // Before the start nothing shows; forward goes to the first sample.
                         {-250, 1, 0},
                         {-250, -1, std::nullopt}})
        EXPECT_EQ(TPlaybackClock::StepTime(c.Time, c.Steps, rate, 600), c.Step) << c.Time << ' ' << c.Steps;
    // Every step forward shows the next sample, never the same one twice or one skipped.
    int time = 0;
    for (int k = 1; k < 600; ++k) {
        time = TPlaybackClock::StepTime(time, 1, rate, 600).value();
        ASSERT_EQ(rate.IndexAt(time), k) << time;
        ASSERT_EQ(rate.IndexAt(time - 1), k - 1) << time;
    }
    EXPECT_EQ(TPlaybackClock::StepTime(0, 1, rate, 0), std::nullopt);
}

} // namespace
