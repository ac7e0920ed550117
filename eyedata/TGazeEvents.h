#pragma once
#include <optional>
#include <vector>

class TEyedatContainer;
struct TFixation;
struct TInvalidRun;

// One event of a recording: a fixation, a saccade or a blink, over the samples
// First .. End - 1, from First x period up to, not including, End x period.
// Positions and amplitudes are in the eye data's units.
struct TGazeEvent
{
    enum class TType { Fixation, Saccade, Blink };

    TType Type = TType::Fixation;
    int First = 0;
    int End = 0;
    double StartMs = 0.0;
    double EndMs = 0.0;
    double DurationMs = 0.0;
    // A fixation's mean position, or where a saccade leaves; none for a blink.
    std::optional<double> X, Y;
    // Where a saccade lands; none for the others, as are the two below.
    std::optional<double> EndX, EndY;
    std::optional<double> Amplitude;
    std::optional<double> PeakVelocity; // units per second
};

// The events of a recording in time order. A saccade is the movement between
// two consecutive fixations over samples that are all valid: it leaves from the
// last sample of the first fixation and lands on the first sample of the next;
// its time is that between the two fixations (0 ms when they abut, the eye
// having moved within one sample period), its amplitude the distance from where
// it leaves to where it lands, and its peak velocity the longest distance
// between consecutive samples from the one it leaves to the one it lands on,
// divided by the period. Blinks are those of TInvalidRuns::IsBlink.
class TGazeEvents
{
public:
    // `fixations` and `invalidRuns` are those of `container`.
    static std::vector<TGazeEvent> List(const TEyedatContainer& container, const std::vector<TFixation>& fixations,
                                        const std::vector<TInvalidRun>& invalidRuns);
    // "fixation", "saccade" or "blink".
    static const char* TypeName(TGazeEvent::TType type);
};
