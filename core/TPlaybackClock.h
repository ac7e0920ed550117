#pragma once

#include "eyedata/TRationalRate.h"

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
    // The first of `count` samples that starts at or after `time`; `count`
    // when none does. A time on a sample's start stays with that sample.
    static int FirstSampleFrom(double time, const TRationalRate& rate, int count);
    // The time of the sample `steps` away from the one shown at `time`, among
    // `count` samples; none when there is none that way. Past the end the last
    // sample counts as the one shown, as playback leaves it there.
    static std::optional<int> StepTime(int time, int steps, const TRationalRate& rate, int count);
    // The video frame shown at `time` for a video starting at `aviStart`: negative
    // before the video; past its end its last picture stays.
    static int VideoFrameAt(int time, int aviStart, const TRationalRate& rate, int frameCount);
    // Where a running clock stops once `time` has reached the end of the eye
    // data, or of the range in range mode; none while it goes on.
    static std::optional<int> StopTime(int time, int eyedataLength, bool rangeMode, int rangeEnd);
};
