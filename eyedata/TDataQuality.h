#pragma once
#include <optional>
#include <vector>

class TEyedatContainer;
struct TFixation;
struct TInvalidRun;

// How well one recording was taken, from its samples as read. A sample is
// valid when its pupil is not 0. Times count whole samples, each covering its
// period, as the fixations do. A figure that has nothing to be taken from (a
// share of no samples, the mean of no fixations) is left empty.
struct TDataQuality
{
    int Samples = 0;
    double DurationMs = 0.0;            // samples x period
    std::optional<double> ValidPercent; // 100 x valid samples / samples
    std::optional<double> LossPercent;  // 100 - ValidPercent
    int Blinks = 0;                     // see TInvalidRuns::IsBlink
    double BlinkMs = 0.0;
    double LongestGapMs = 0.0; // the longest invalid run, blink or not; 0 without one
    // The root mean square of the distances, in the eye data's units, between
    // each two consecutive samples of one fixation: how still the gaze reads
    // while the eye rests.
    std::optional<double> PrecisionRms;
    int Fixations = 0;
    std::optional<double> MeanFixationMs;

    // `fixations` and `invalidRuns` are those of `container`. Linear in the samples.
    static TDataQuality Measure(const TEyedatContainer& container, const std::vector<TFixation>& fixations,
                                const std::vector<TInvalidRun>& invalidRuns);
};
