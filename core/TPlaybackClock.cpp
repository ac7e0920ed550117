#include "core/TPlaybackClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

int TPlaybackClock::Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

int TPlaybackClock::AddTime(int time, int64_t delta)
{
    return int(std::clamp<int64_t>(time + delta, INT_MIN, INT_MAX));
}

int TPlaybackClock::SampleIndexAt(int time, double samplePeriod)
{
    return Truncated(time / samplePeriod);
}

int TPlaybackClock::FirstSampleFrom(double time, double samplePeriod, int count)
{
    return std::clamp(Truncated(std::ceil(time / samplePeriod - 1e-9)), 0, count);
}

int TPlaybackClock::SampleTime(int index, double samplePeriod)
{
    // The product may land a hair either side of the boundary the division sees.
    int time = Truncated(std::ceil(index * samplePeriod));
    while (time > 0 && SampleIndexAt(time - 1, samplePeriod) >= index)
        --time;
    while (SampleIndexAt(time, samplePeriod) < index)
        ++time;
    return time;
}

std::optional<int> TPlaybackClock::StepTime(int time, int steps, double samplePeriod, int count)
{
    if (count < 1)
        return std::nullopt;
    const int shown = std::min(SampleIndexAt(time, samplePeriod), count - 1);
    const int target = std::clamp(shown + steps, 0, count - 1);
    if (steps > 0 ? target <= shown : target >= shown)
        return std::nullopt;
    return SampleTime(target, samplePeriod);
}

int TPlaybackClock::VideoFrameAt(int time, int aviStart, double framePeriod, int frameCount)
{
    return std::min(Truncated((double(time) - aviStart) / framePeriod), frameCount - 1);
}

std::optional<int> TPlaybackClock::StopTime(int time, int eyedataLength, bool rangeMode, int rangeEnd)
{
    if (rangeMode && time >= rangeEnd)
        return rangeEnd;
    if (time >= eyedataLength)
        return rangeMode ? rangeEnd : eyedataLength;
    return std::nullopt;
}
