#pragma once

#include "core/TScaledClock.h"
#include "eyedata/TRationalRate.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class TGroupSession;
class TRecordingSession;

// Playback of the open recording, without a window: the clock and its speed,
// running or paused, the time shown, seeking and stepping, the selected range
// and the video's offset against the eye data. Views show its state and turn
// what a person does into its requests; it announces every change.
//
// Two times are kept, as the player always has: the clock, which runs while
// playing, and the time shown, which a tick sets from the clock. While paused a
// change of the time shown moves the clock with it.
class TPlaybackController : public QObject
{
    Q_OBJECT
public:
    // Milliseconds from Start up to, not including, End.
    struct TTimeSpan
    {
        int Start = 0;
        int End = 0;
        bool operator==(const TTimeSpan&) const = default;
    };
    // What playback needs of the open recording; times in milliseconds from its first sample.
    struct TTimeline
    {
        int Length = 0; // of the eye data
        TRationalRate SampleRate;
        int SampleCount = 0;
        bool VideoEnabled = false;
        int VideoLength = 0;
        std::vector<TTimeSpan> InvalidSpans = {}; // samples without a pupil, in order

        bool operator==(const TTimeline&) const = default;
    };
    static TTimeline TimelineOf(const TRecordingSession& session);
    // A group steps through the frames of its scene video, the one bar of the ruler.
    static TTimeline TimelineOf(const TGroupSession& group);

    // Milliseconds of a monotonic clock; only differences count.
    using TRealClock = std::function<int64_t()>;
    static int64_t SteadyMilliseconds();
    explicit TPlaybackController(TRealClock realClock = SteadyMilliseconds, QObject* parent = nullptr);

    // A new recording: paused at its start, the video at offset 0. Speed and range stay.
    void Load(const TTimeline& timeline);
    // Paused at 0 with nothing to play; the last timeline stays on show.
    void Unload();
    bool Loaded() const { return FLoaded; }
    const TTimeline& Timeline() const { return FTimeline; }

    // The time shown. Setting it announces only a change; while paused with a
    // recording it moves the clock there and asks for that moment's frame.
    int CurrentTime() const { return FCurrentTime; }
    void SetCurrentTime(int time);
    // A seek a person pointed at: announced even onto the time already shown.
    void Seek(int time);
    // The time shown plus `milliseconds`, held within the range of int.
    void ScrollTime(int64_t milliseconds);
    // Goes to `time` whether playing or paused.
    void GoTo(int time);
    // To the sample `steps` away from the one shown, playing or paused.
    void StepSamples(int steps);
    // The range's ends in range mode, else those of the eye data.
    int StartTime() const;
    int EndTime() const;
    // One sample period in whole milliseconds: the step of Rewind, Forward and the arrow keys.
    uint16_t SampleStep() const;
    // The sample shown at `time`; the recording's end shows its last sample,
    // however the time got there.
    int SampleIndexAt(int time) const;

    // The clock: the running time while playing, else where it was left.
    int ClockTime() const;
    bool Running() const { return FRunning; }
    // In range mode a play from before the range starts at its start.
    void Play();
    void Pause();
    void PlayPause();

    int SpeedIndex() const { return FClock.SpeedIndex(); }
    // Runs on at another speed from the time reached, without a jump.
    void SetSpeedIndex(int index);
    // Faster (positive) or slower by `steps` of the speeds offered, held at either end.
    void ChangeSpeed(int steps);

    // What the playback tick shows: the clock's time, or where it stopped once
    // the data or, in range mode, the range has ended.
    struct TTick
    {
        int Time = 0;
        int SampleIndex = 0;
        bool Stopped = false;
    };
    TTick Tick();

    bool RangeMode() const { return FRangeMode; }
    // Switched on, a new range starts 2 s after the time shown and lasts 4 s;
    // switched off, the range keeps its ends.
    void SetRangeMode(bool on);
    int RangeStart() const { return FRangeStart; }
    int RangeEnd() const { return FRangeEnd; }
    void SetRangeStart(int time);
    void SetRangeEnd(int time);

    // Milliseconds of the video's start against the eye data.
    int VideoOffset() const { return FVideoOffset; }
    void SetVideoOffset(int offset);

signals:
    void CurrentTimeChanged();
    // The picture is to show the time shown again.
    void FrameDue();
    void RunningChanged(bool running);
    void SpeedChanged(int index);
    void RangeChanged();
    void VideoOffsetChanged();
    void TimelineChanged();

private:
    // Real milliseconds since playing last started.
    int RealReading() const;
    void SetRunning(bool running);

    TRealClock FRealClock;
    int64_t FRealStart = 0;
    TTimeline FTimeline;
    bool FLoaded = false;
    bool FRunning = false;
    TScaledClock FClock; // while playing
    int FPosition = 0;   // the clock while paused
    int FCurrentTime = 0;
    bool FRangeMode = false;
    int FRangeStart = 0;
    int FRangeEnd = 0;
    int FVideoOffset = 0;
};
