#pragma once

#include <cstdint>
#include <optional>

// The arithmetic of playback: which sample and which video frame a moment of
// the clock shows, and where playing stops. Times are whole milliseconds.
class TPlaybackClock
{
public:
    // Toward zero, kept within int so a very short period cannot overflow it.
    static int Truncated(double value);
    // time + delta, held within int.
    static int AddTime(int time, int64_t delta);
    // The sample shown at `time`, `samplePeriod` milliseconds apart.
    static int SampleIndexAt(int time, double samplePeriod);
    // The first of `count` samples that starts at or after `time`; `count`
    // when none does. A time on a sample's start stays with that sample
    // whatever the rounding of the division.
    static int FirstSampleFrom(double time, double samplePeriod, int count);
    // The first time from 0 on that shows sample `index`.
    static int SampleTime(int index, double samplePeriod);
    // The time of the sample `steps` away from the one shown at `time`, among
    // `count` samples; none when there is none that way. Past the end the last
    // sample counts as the one shown, as playback leaves it there.
    static std::optional<int> StepTime(int time, int steps, double samplePeriod, int count);
    // The video frame shown at `time` for a video starting at `aviStart`: negative
    // before the video; past its end its last picture stays.
    static int VideoFrameAt(int time, int aviStart, double framePeriod, int frameCount);
    // Where a running clock stops once `time` has reached the end of the eye
    // data, or of the range in range mode; none while it goes on.
    static std::optional<int> StopTime(int time, int eyedataLength, bool rangeMode, int rangeEnd);
};
