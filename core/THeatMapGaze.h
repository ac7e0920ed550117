#pragma once

#include <utility>
#include <vector>

class THeatMap;
class TRecordingSession;
struct TCompositionInput;
struct TEnvironmentSettings;
struct TFixation;

// What one recording adds to a heat map of its picture, at the places where
// the player draws the gaze, weighed in milliseconds.
class THeatMapGaze
{
public:
    // Sample indices from first up to, not including, second.
    using TSpan = std::pair<int, int>;

    // Each valid sample (one with a pupil) weighs its period. Returns the samples counted.
    static int AddSamples(THeatMap& heatMap, const TCompositionInput& input, TSpan span);
    // Each fixation weighs its time within the span, at its mean position.
    // Returns the fixations counted.
    static int AddFixations(THeatMap& heatMap, const TCompositionInput& input, const std::vector<TFixation>& fixations,
                            TSpan span);
    // The whole of an open recording: its fixations under the settings'
    // limits, or its samples.
    static int AddRecording(THeatMap& heatMap, const TRecordingSession& session, const TEnvironmentSettings& settings,
                            bool samples);
};
