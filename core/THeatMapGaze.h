#pragma once

#include <optional>
#include <utility>
#include <vector>

class TEyedatContainer;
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

    // The samples that start from `start` up to, not including, `end`
    // (milliseconds); all of them unless `selected`.
    static TSpan Span(const TEyedatContainer& eyedata, bool selected, int start, int end);
    // Each valid sample (one with a pupil) weighs its period. Returns the samples counted.
    static int AddSamples(THeatMap& heatMap, const TCompositionInput& input, TSpan span);
    // Each fixation weighs its time within the span, at its mean position.
    // Returns the fixations counted.
    static int AddFixations(THeatMap& heatMap, const TCompositionInput& input, const std::vector<TFixation>& fixations,
                            TSpan span);
    // The span of an open recording, or all of it: its fixations under the
    // settings' limits, or its samples. Returns the points counted.
    static int AddRecording(THeatMap& heatMap, const TRecordingSession& session, const TEnvironmentSettings& settings,
                            bool samples, std::optional<TSpan> span = {});
};
