#pragma once
#include <vector>

class TEyedatContainer;

// A run of samples without a pupil (a pupil of 0: a blink or lost tracking).
// A sample covers its period, so the samples First .. End - 1 span the time
// from First x period up to, not including, End x period.
struct TInvalidRun
{
    int First = 0;
    int End = 0; // one past the last sample
    double StartMs = 0.0;
    double EndMs = 0.0;

    int Samples() const { return End - First; }
    double DurationMs() const { return EndMs - StartMs; }
    bool operator==(const TInvalidRun&) const = default;
};

// Finds the invalid runs of a recording and tells which are blinks.
class TInvalidRuns
{
public:
    static constexpr int MinBlinkMs = 50;
    static constexpr int MaxBlinkMs = 500;

    // Every run of the samples as read, in order; linear in the samples.
    static std::vector<TInvalidRun> Find(const TEyedatContainer& container);

    // A blink lasts MinBlinkMs to MaxBlinkMs, both included, and has a valid
    // sample on either side: a run at the start or the end of the recording
    // may have begun before it or gone on after it, so its length is unknown.
    static bool IsBlink(const TInvalidRun& run, const TEyedatContainer& container);
};
