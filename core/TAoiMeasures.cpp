/*
 * Measures each area of a set in two passes over one range: MeasureFixations walks the fixations
 * in order, finds the areas holding each one's middle point and adds entry, dwell, fixation counts
 * and transitions, with TVisits carrying visits across fixations; MeasureSamples then counts
 * samples per area through TAoiSampleCounter. Both passes share the sweeps built in Measure, one
 * per area, and the range from RangeOf.
 */
#include "core/TAoiMeasures.h"

#include "core/TAoiSampleCounter.h"
#include "core/TPlaybackClock.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"

#include <algorithm>

namespace {
// The areas one fixation is in, and each one's visit under way.
class TVisits
{
public:
    explicit TVisits(size_t areas) : FIn(areas), FNext(areas), FStart(areas), FEnd(areas), FTotal(areas) {}

    const std::vector<int>& Areas() const { return FAreas; }

    // The next fixation, from `from` to `to` within the range, in `areas`.
    void Next(const std::vector<int>& areas, double from, double to, std::vector<TAoiMeasure>& rows)
    {
        // FNext marks this fixation's areas; an area absent from the last fixation starts a visit
        // at this fixation's clipped start, and each area here stretches its visit's end to this
        // fixation's end.
        for (int a : areas) {
            FNext[size_t(a)] = 1;
            if (!FIn[size_t(a)]) {
                ++rows[size_t(a)].Visits;
                FStart[size_t(a)] = from;
            }
            FEnd[size_t(a)] = to;
        }
        // An area of the last fixation missing from this one ends its visit, adding first start to
        // last end: fixations 100–300 and 400–500 in an area, then one outside it, add 400 ms.
        for (int a : FAreas) {
            if (!FNext[size_t(a)])
                FTotal[size_t(a)] += FEnd[size_t(a)] - FStart[size_t(a)];
            FIn[size_t(a)] = 0;
        }
        // Only the flags just touched are reset, so no full clear is needed before the next
        // fixation.
        for (int a : areas) {
            FIn[size_t(a)] = 1;
            FNext[size_t(a)] = 0;
        }
        FAreas = areas;
    }
    // Ends the visits under way; the total time of each area's visits.
    const std::vector<double>& Totals()
    {
        for (int a : FAreas)
            FTotal[size_t(a)] += FEnd[size_t(a)] - FStart[size_t(a)];
        FAreas.clear();
        return FTotal;
    }

private:
    std::vector<int> FAreas;
    std::vector<char> FIn, FNext; // flags of the areas of the last fixation and of the next
    std::vector<double> FStart, FEnd, FTotal;
};

// Every area of `from` to every area of `to`, a fixation in none being in "(none)".
void CountTransitions(const std::vector<int>& from, const std::vector<int>& to, std::vector<std::vector<int>>& counts)
{
    const int none = int(counts.size()) - 1;
    const std::vector<int> noArea{none};
    // An empty side counts as "(none)"; since a != b, two fixations in no area add nothing.
    for (int a : from.empty() ? noArea : from)
        for (int b : to.empty() ? noArea : to)
            if (a != b)
                ++counts[size_t(a)][size_t(b)];
}

std::pair<double, double> RangeOf(const TAoiMeasures::TInput& input)
{
    // Without a range, 0 to Count × FrameRate, FrameRate serving as the sample period in
    // milliseconds: 1000 samples at 4 ms span 0–4000.
    return input.Range.value_or(std::pair{0.0, input.Eyedata->Count() * input.Eyedata->FrameRate()});
}
} // namespace

TAoiMeasures::TInput TAoiMeasures::Input(const TRecordingSession& session, const TEnvironmentSettings& settings,
                                         std::optional<std::pair<double, double>> range)
{
    TInput input;
    input.Eyedata = &session.Eyedata();
    input.Calibration = session.Calibration();
    input.EyedatSize = session.Parameters().EyedatSize;
    input.Fixations = &session.Fixations(settings);
    input.Range = range;
    return input;
}

QPointF TAoiMeasures::FixationPoint(const TFixation& fixation, const TCalibration& calibration, QSize eyedataSize)
{
    // Scales from the eye data's size to the calibration's, then shifts: X 320 of width 640 into
    // width 1024 with offset 10 gives 522.
    return QPointF(fixation.X * calibration.Width / eyedataSize.width() + calibration.XOffset,
                   fixation.Y * calibration.Height / eyedataSize.height() + calibration.YOffset);
}

TAoiMeasures::TResult TAoiMeasures::Measure(const TAoiSet& set, const TInput& input)
{
    TResult result;
    for (const TAoi& aoi : set.Aois()) {
        result.Rows.push_back({});
        result.Rows.back().Aoi = aoi.Name();
        result.Names << aoi.Name();
    }
    result.Names << TAoi::Outside();
    result.Transitions.assign(size_t(result.Names.size()), std::vector<int>(size_t(result.Names.size())));
    std::vector<TAoiSweep> sweeps(set.Aois().begin(), set.Aois().end());
    MeasureFixations(sweeps, input, result);
    MeasureSamples(sweeps, input, result);
    return result;
}

void TAoiMeasures::MeasureFixations(std::vector<TAoiSweep>& sweeps, const TInput& input, TResult& result)
{
    const auto [start, end] = RangeOf(input);
    TVisits visits(sweeps.size());
    std::vector<int> areas;
    bool first = true;
    for (const TFixation& fixation : *input.Fixations) {
        // The middle alone decides whether a fixation is in the range and which areas hold it.
        const double middle = (fixation.StartMs + fixation.EndMs) / 2;
        if (middle < start || middle >= end)
            continue;
        // A fixation 900–1100 with the range starting at 1000 has its middle at 1000, so it is
        // taken, and only 1000–1100 counts.
        const double from = std::max(fixation.StartMs, start), to = std::min(fixation.EndMs, end);
        const QPointF point = FixationPoint(fixation, input.Calibration, input.EyedatSize);
        areas.clear();
        for (size_t a = 0; a < sweeps.size(); ++a)
            if (sweeps[a].Contains(point, middle))
                areas.push_back(int(a));
        for (int a : areas) {
            TAoiMeasure& row = result.Rows[size_t(a)];
            // The first fixation in range lying in the area sets entry, measured from the range
            // start.
            if (!row.EntryMs) {
                row.EntryMs = from - start;
                row.FirstFixationMs = to - from;
            }
            ++row.Fixations;
            row.DwellMs += to - from;
        }
        // The first fixation has no predecessor and adds no transition; a fixation in no area
        // still counts to and from "(none)".
        if (!first)
            CountTransitions(visits.Areas(), areas, result.Transitions);
        visits.Next(areas, from, to, result.Rows);
        first = false;
    }
    const std::vector<double>& totals = visits.Totals();
    const double length = end - start;
    for (size_t a = 0; a < result.Rows.size(); ++a) {
        TAoiMeasure& row = result.Rows[a];
        // A zero-length range gives 0 % rather than dividing by zero.
        row.DwellPercent = length > 0 ? row.DwellMs / length * 100.0 : 0.0;
        row.MeanVisitMs = row.Visits > 0 ? totals[a] / row.Visits : 0.0;
    }
}

void TAoiMeasures::MeasureSamples(std::vector<TAoiSweep>& sweeps, const TInput& input, TResult& result)
{
    const TEyedatContainer& eyedata = *input.Eyedata;
    const auto [start, end] = RangeOf(input);
    const double period = eyedata.FrameRate();
    const std::vector<long> counts = TAoiSampleCounter::Count(
        sweeps, eyedata, QPoint(input.Calibration.XOffset, input.Calibration.YOffset),
        TPlaybackClock::FirstSampleFrom(start, eyedata.Rate(), eyedata.Count()),
        TPlaybackClock::FirstSampleFrom(end, eyedata.Rate(), eyedata.Count()));
    for (size_t a = 0; a < counts.size(); ++a)
        result.Rows[a].SamplesMs = counts[a] * period;
}
