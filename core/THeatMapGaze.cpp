#include "core/THeatMapGaze.h"

#include "core/TCompositionInput.h"
#include "core/THeatMap.h"
#include "core/TRecordingSession.h"
#include "core/TScanPath.h"
#include "eyedata/TEyedatContainer.h"

#include <algorithm>

int THeatMapGaze::AddSamples(THeatMap& heatMap, const TCompositionInput& input, TSpan span)
{
    const TEyedatContainer& eyedata = *input.Eyedata;
    const double period = eyedata.FrameRate();
    int points = 0;
    for (int i = span.first; i < span.second; ++i) {
        if (eyedata.GetPupilDiameter(i) <= 0)
            continue;
        heatMap.Add(input.SamplePoint(i), period);
        ++points;
    }
    return points;
}

int THeatMapGaze::AddFixations(THeatMap& heatMap, const TCompositionInput& input,
                               const std::vector<TFixation>& fixations, TSpan span)
{
    const double period = input.Eyedata->FrameRate();
    int points = 0;
    for (auto f = TScanPath::FirstFrom(fixations, span.first); f != fixations.end() && f->First < span.second; ++f) {
        const int within = std::min(f->Last, span.second - 1) - std::max(f->First, span.first) + 1;
        heatMap.Add(TScanPath::Centre(*f, input), within * period);
        ++points;
    }
    return points;
}

int THeatMapGaze::AddRecording(THeatMap& heatMap, const TRecordingSession& session,
                               const TEnvironmentSettings& settings, bool samples)
{
    const TCompositionInput input = session.CompositionInput(settings);
    const TSpan whole{0, session.Eyedata().Count()};
    return samples ? AddSamples(heatMap, input, whole)
                   : AddFixations(heatMap, input, session.Fixations(settings), whole);
}
