#include "eyedata/TGazeEvents.h"

#include <algorithm>
#include <cmath>

#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TInvalidRuns.h"

namespace {

double Distance(const TDataItem& from, const TDataItem& to)
{
    return std::hypot(double(to.horz_eye_pos) - from.horz_eye_pos, double(to.vert_eye_pos) - from.vert_eye_pos);
}

TGazeEvent Span(TGazeEvent::TType type, int first, int end, double period)
{
    TGazeEvent event;
    event.Type = type;
    event.First = first;
    event.End = end;
    event.StartMs = first * period;
    event.EndMs = end * period;
    event.DurationMs = event.EndMs - event.StartMs;
    return event;
}

TGazeEvent FixationEvent(const TFixation& f, double period)
{
    TGazeEvent event = Span(TGazeEvent::TType::Fixation, f.First, f.Last + 1, period);
    event.X = f.X;
    event.Y = f.Y;
    return event;
}

// The saccade from fixation `from` to `to`, or none when a sample between them is invalid.
std::optional<TGazeEvent> SaccadeEvent(const TFixation& from, const TFixation& to, const TEyedatContainer& container)
{
    const std::vector<TDataItem>& samples = container.EDTOrigData;
    double peak = 0.0;
    for (int i = from.Last; i < to.First; ++i) {
        if (samples[size_t(i) + 1].pupil_diameter == 0)
            return std::nullopt;
        peak = std::max(peak, Distance(samples[size_t(i)], samples[size_t(i) + 1]));
    }
    const TDataItem& leaves = samples[size_t(from.Last)];
    const TDataItem& lands = samples[size_t(to.First)];
    TGazeEvent event = Span(TGazeEvent::TType::Saccade, from.Last + 1, to.First, container.FrameRate());
    event.X = leaves.horz_eye_pos;
    event.Y = leaves.vert_eye_pos;
    event.EndX = lands.horz_eye_pos;
    event.EndY = lands.vert_eye_pos;
    event.Amplitude = Distance(leaves, lands);
    event.PeakVelocity = peak * container.FPS();
    return event;
}

} // namespace

std::vector<TGazeEvent> TGazeEvents::List(const TEyedatContainer& container, const std::vector<TFixation>& fixations,
                                          const std::vector<TInvalidRun>& invalidRuns)
{
    const double period = container.FrameRate();
    std::vector<TGazeEvent> events;
    for (size_t k = 0; k < fixations.size(); ++k) {
        events.push_back(FixationEvent(fixations[k], period));
        if (k + 1 < fixations.size()) {
            if (const std::optional<TGazeEvent> saccade = SaccadeEvent(fixations[k], fixations[k + 1], container))
                events.push_back(*saccade);
        }
    }
    for (const TInvalidRun& blink : TInvalidRuns::Blinks(invalidRuns, container))
        events.push_back(Span(TGazeEvent::TType::Blink, blink.First, blink.End, period));
    // A saccade between abutting fixations starts and ends where the next one
    // starts, and goes before it.
    std::stable_sort(events.begin(), events.end(), [](const TGazeEvent& a, const TGazeEvent& b) {
        return a.First != b.First ? a.First < b.First : a.End < b.End;
    });
    return events;
}

const char* TGazeEvents::TypeName(TGazeEvent::TType type)
{
    switch (type) {
    case TGazeEvent::TType::Fixation:
        return "fixation";
    case TGazeEvent::TType::Saccade:
        return "saccade";
    case TGazeEvent::TType::Blink:
        return "blink";
    }
    return "";
}
