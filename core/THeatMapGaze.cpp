/*
 * Turns one recording's gaze into weighted points on a heat map. Span turns a time range into
 * sample indices. AddSamples and AddFixations add points where the composition input places them.
 * AddRecording picks between the two for an open session. Each weight is the eyedata's FrameRate()
 * value times a number of samples.
 */
#include "core/THeatMapGaze.h"

#include "core/TCompositionInput.h"
#include "core/THeatMap.h"
#include "core/TPlaybackClock.h"
#include "core/TRecordingSession.h"
#include "core/TScanPath.h"
#include "eyedata/TEyedatContainer.h"

#include <algorithm>

THeatMapGaze::TSpan THeatMapGaze::Span(const TEyedatContainer& eyedata, bool selected, int start, int end)
{
    if (!selected)
        return {0, eyedata.Count()};
    // Both bounds take the first sample from their time, so the end bound is the first sample left
    // out of the span.
    return {TPlaybackClock::FirstSampleFrom(start, eyedata.FrameRate(), eyedata.Count()),
            TPlaybackClock::FirstSampleFrom(end, eyedata.FrameRate(), eyedata.Count())};
}

int THeatMapGaze::AddSamples(THeatMap& heatMap, const TCompositionInput& input, TSpan span)
{
    const TEyedatContainer& eyedata = *input.Eyedata;
    const double period = eyedata.FrameRate();
    int points = 0;
    for (int i = span.first; i < span.second; ++i) {
        // A pupil diameter of zero or less marks a sample as invalid; it is neither added nor
        // counted.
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
    // The loop starts at the fixation FirstFrom gives for the span's first sample and ends at the
    // first fixation starting at or after the span's end.
    for (auto f = TScanPath::FirstFrom(fixations, span.first); f != fixations.end() && f->First < span.second; ++f) {
        // Only the samples inside the span count: a fixation over samples 10 to 19 in the span 15
        // to 30 gives min(19, 29) - max(10, 15) + 1 = 5.
        const int within = std::min(f->Last, span.second - 1) - std::max(f->First, span.first) + 1;
        heatMap.Add(TScanPath::Centre(*f, input), within * period);
        ++points;
    }
    return points;
}

int THeatMapGaze::AddRecording(THeatMap& heatMap, const TRecordingSession& session,
                               const TEnvironmentSettings& settings, bool samples, std::optional<TSpan> span)
{
    const TCompositionInput input = session.CompositionInput(settings);
    // With no span given, the whole recording is counted.
    const TSpan counted = span.value_or(Span(session.Eyedata(), false, 0, 0));
    return samples ? AddSamples(heatMap, input, counted)
                   : AddFixations(heatMap, input, session.Fixations(settings), counted);
}
