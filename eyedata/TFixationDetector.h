#pragma once
#include <vector>

class TEyedatContainer;

// One fixation: a run of samples that stayed together. A sample covers its
// period, so the run starts at First × period and ends at (Last + 1) × period.
struct TFixation
{
    int Number = 0; // from 1, in the order of the recording
    int First = 0;  // first and last sample index
    int Last = 0;
    double StartMs = 0.0;
    double EndMs = 0.0;
    double DurationMs = 0.0;
    double X = 0.0; // mean position, in the eye data's units
    double Y = 0.0;
    int Samples = 0;

    bool operator==(const TFixation&) const = default;
};

// Finds fixations by dispersion and duration: runs of valid samples whose
// bounding box (width + height, in the eye data's units) stays within the
// dispersion limit for at least the minimum duration. A sample with a pupil of
// 0 (a blink, lost tracking) ends a run. Each run is extended as far as it
// stays within the limit, and the next search starts after it.
class TFixationDetector
{
public:
    static constexpr int DefaultDispersion = 25;
    static constexpr int MinDispersion = 1;
    static constexpr int MaxDispersion = 1000;
    static constexpr int DefaultMinDuration = 100; // ms
    static constexpr int MinMinDuration = 20;
    static constexpr int MaxMinDuration = 5000;

    // Reads the samples as read (EDTOrigData), so the result does not depend
    // on the player's size. Throws std::runtime_error when a limit is out of
    // its range. Linear in the number of samples.
    static std::vector<TFixation> Detect(const TEyedatContainer& container, int dispersion, int minDurationMs);

    // Throws std::runtime_error with the user's message when a limit is out of range.
    static void CheckLimits(int dispersion, int minDurationMs);
};
