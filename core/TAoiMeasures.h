#pragma once

#include "core/TAoiSet.h"
#include "core/TAoiSweep.h"
#include "core/TCalibration.h"

#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

class TEnvironmentSettings;
class TEyedatContainer;
class TRecordingSession;
struct TFixation;

// What one area drew of the gaze over a stretch of the recording.
struct TAoiMeasure
{
    QString Aoi;
    std::optional<double> EntryMs;         // range start to the first fixation in it; none if never entered
    std::optional<double> FirstFixationMs; // that fixation's duration
    double DwellMs = 0.0;                  // the durations of its fixations added up
    double DwellPercent = 0.0;             // of the range's length
    int Fixations = 0;
    int Visits = 0;            // runs of consecutive fixations in it
    double MeanVisitMs = 0.0;  // a visit lasts from its first fixation's start to its last one's end
    double SamplesMs = 0.0;    // valid samples inside it, times the sample period

    bool operator==(const TAoiMeasure&) const = default;
};

// The measures of areas of interest over the fixations and samples of a
// recording, whole or over a range of it.
//
// A fixation is in an area when its mean position, mapped to the picture as
// the trail is (scaled into the calibration and shifted by its offsets, not
// rounded to whole pixels), lies inside the area's shape at the fixation's
// middle, (start + end) / 2; it may be in several. A range [start, end) takes
// the fixations whose middle lies in it, each for the part of it inside the
// range: entry, durations and visits are cut at the range's edges. A sample
// is inside an area when its point of the trail lies inside the shape at the
// sample's time; valid samples have a pupil above 0.
//
// Visits: a fixation outside an area ends its visit there, and nothing else
// does: a blink or a saccade between two fixations in the area leaves the
// visit going, and its time counts in the visit's length but not in the dwell.
// Transitions: for fixations k and k + 1, one count for each area A of k and
// each area B of k + 1 with A != B, "(none)" standing for no area.
class TAoiMeasures
{
public:
    struct TInput
    {
        const TEyedatContainer* Eyedata = nullptr; // samples already scaled into the calibration
        TCalibration Calibration;
        QSize EyedatSize; // the eye data's own coordinate size
        const std::vector<TFixation>* Fixations = nullptr;
        // Milliseconds, end excluded; none: the whole recording.
        std::optional<std::pair<double, double>> Range;
    };

    struct TResult
    {
        std::vector<TAoiMeasure> Rows; // one per area, in the set's order
        // The areas' names and "(none)" last; Transitions[a][b] counts a to b.
        QStringList Names;
        std::vector<std::vector<int>> Transitions;
    };

    // The input of an open recording, its fixations found under `settings`;
    // over `range` (milliseconds, end excluded) when given, else the whole recording.
    static TInput Input(const TRecordingSession& session, const TEnvironmentSettings& settings,
                        std::optional<std::pair<double, double>> range = std::nullopt);

    static TResult Measure(const TAoiSet& set, const TInput& input);

    // Where a fixation lies on the picture.
    static QPointF FixationPoint(const TFixation& fixation, const TCalibration& calibration, QSize eyedataSize);

private:
    // Each area's sweep walks the recording once for the fixations and once for the samples.
    static void MeasureFixations(std::vector<TAoiSweep>& sweeps, const TInput& input, TResult& result);
    static void MeasureSamples(std::vector<TAoiSweep>& sweeps, const TInput& input, TResult& result);
};
