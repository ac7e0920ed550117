#pragma once
#include <vector>

#include "eyedata/TDataQuality.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TFixationMeasures.h"
#include "eyedata/TGazeEvents.h"
#include "eyedata/TInvalidRuns.h"

class TEyedatContainer;

// The fixations and invalid runs of one open recording, found once, and what
// is taken from them: its quality, its events and its fixation measures, all
// from the same fixations. The container must outlive the analysis.
class TRecordingAnalysis
{
public:
    // Throws std::runtime_error when a fixation limit is out of its range.
    TRecordingAnalysis(const TEyedatContainer& container, int dispersion, int minDurationMs);

    const std::vector<TFixation>& Fixations() const { return FFixations; }
    TDataQuality Quality() const;
    std::vector<TGazeEvent> Events() const;
    // From the events when they are at hand, else finding them.
    TFixationMeasures FixationMeasures(const std::vector<TGazeEvent>& events) const;
    TFixationMeasures FixationMeasures() const;

private:
    const TEyedatContainer& FContainer;
    std::vector<TFixation> FFixations;
    std::vector<TInvalidRun> FInvalidRuns;
};
