#include "core/TAoiSampleCounter.h"

#include "core/TAoiSweep.h"
#include "eyedata/TEyedatContainer.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

namespace {
// Samples in a run: short enough that a fixation's run has a small box, long
// enough that asking every area about a run costs little beside the samples.
constexpr int Run = 64;
// Runs an area's edge may cross are halved down to this many samples, which
// are then asked about one by one.
constexpr int Fewest = 8;
// Far beyond any sample: a sample's position is 16 bits, shifted by the calibration.
constexpr double Far = 1 << 24;

// The whole pixels within a box.
QRect Pixels(const QRectF& box)
{
    return QRect(QPoint(int(std::ceil(std::clamp(box.left(), -Far, Far))), int(std::ceil(std::clamp(box.top(), -Far, Far)))),
                 QPoint(int(std::floor(std::clamp(box.right(), -Far, Far))),
                        int(std::floor(std::clamp(box.bottom(), -Far, Far)))));
}

// The valid samples counted per pixel over an area, row by row; an empty area
// counts none.
class THistogram
{
public:
    explicit THistogram(const QRect& area)
        : FArea(area), FWidth(unsigned(std::max(area.width(), 0))), FHeight(unsigned(std::max(area.height(), 0))),
          FCounts(size_t(FWidth) * size_t(FHeight))
    {
    }

    // Adds samples; kept in a local, whose fields no count written can change.
    struct TAdder
    {
        uint32_t* Counts;
        int Left, Top;
        unsigned Width, Height;

        void Add(int x, int y) const
        {
            const unsigned column = unsigned(x - Left), row = unsigned(y - Top);
            if (column < Width && row < Height)
                ++Counts[size_t(row) * Width + column];
        }
    };
    TAdder Adder() { return {FCounts.data(), FArea.left(), FArea.top(), FWidth, FHeight}; }

    // The samples on the pixels `outline` holds.
    long Inside(const TAoiOutline& outline) const
    {
        const QRect pixels = Pixels(outline.Bounds()).intersected(FArea);
        long inside = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const uint32_t* row = &FCounts[size_t(y - FArea.top()) * size_t(FArea.width()) - size_t(FArea.left())];
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (row[x] != 0 && outline.Contains(QPointF(x, y)))
                    inside += row[x];
        }
        return inside;
    }

private:
    QRect FArea;
    unsigned FWidth, FHeight;
    std::vector<uint32_t> FCounts;
};

// A run of samples: the box around its valid ones and their count, taken in
// the pass that counts them per pixel too; their points, and the boxes of its
// halves, their halves... down to the fewest, only for runs an area's edge
// may cross, each worked out once for all areas.
class TRun
{
public:
    void Take(const TEyedatContainer& eyedata, QPoint offset, int first, int last, const THistogram::TAdder histogram)
    {
        FSamples = eyedata.EDTData.data();
        FPeriod = eyedata.FrameRate();
        FOffset = offset;
        FFirst = first;
        FLast = last;
        // Counted in locals: a member might be written through the histogram.
        int size = 0;
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (int i = first; i < last; ++i) {
            if (FSamples[i].pupil_diameter <= 0)
                continue;
            const int x = FSamples[i].horz_eye_pos + offset.x(), y = FSamples[i].vert_eye_pos + offset.y();
            histogram.Add(x, y);
            ++size;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        FSize = size;
        ++FTaken;
        FBoxes[1] = QRectF(QPointF(left, top), QPointF(right, bottom));
        FBoxTaken[1] = FTaken;
        FGathered = false;
    }
    int Size() const { return FSize; }
    // The first sample's and the last one's times, valid or not.
    double FromMs() const { return FFirst * FPeriod; }
    double ToMs() const { return (FLast - 1) * FPeriod; }
    const QRectF& WholeBox() const { return FBoxes[1]; }
    // The valid samples' points, gathered on the first call for this run.
    void Gather()
    {
        if (FGathered)
            return;
        size_t size = 0;
        for (int i = FFirst; i < FLast; ++i)
            if (FSamples[i].pupil_diameter > 0) {
                FPoints[size] = QPoint(FSamples[i].horz_eye_pos + FOffset.x(), FSamples[i].vert_eye_pos + FOffset.y());
                FTimes[size++] = i * FPeriod;
            }
        FGathered = true;
    }
    std::span<const QPoint> Points(int first, int last) const { return {&FPoints[size_t(first)], size_t(last - first)}; }
    std::span<const double> Times(int first, int last) const { return {&FTimes[size_t(first)], size_t(last - first)}; }
    // Node 1 is the whole run; node k's halves are 2k and 2k + 1.
    const QRectF& Box(int node, int first, int last)
    {
        if (FBoxTaken[size_t(node)] != FTaken) {
            int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
            for (int i = first; i < last; ++i) {
                left = std::min(left, FPoints[size_t(i)].x());
                right = std::max(right, FPoints[size_t(i)].x());
                top = std::min(top, FPoints[size_t(i)].y());
                bottom = std::max(bottom, FPoints[size_t(i)].y());
            }
            FBoxes[size_t(node)] = QRectF(QPointF(left, top), QPointF(right, bottom));
            FBoxTaken[size_t(node)] = FTaken;
        }
        return FBoxes[size_t(node)];
    }

private:
    const TDataItem* FSamples = nullptr;
    QPoint FOffset;
    int FFirst = 0, FLast = 0;
    double FPeriod = 0;
    std::array<QPoint, Run> FPoints;
    std::array<double, Run> FTimes; // index x period
    int FSize = 0;
    bool FGathered = false;
    long FTaken = 0;
    std::array<QRectF, 2 * Run> FBoxes;
    std::array<long, 2 * Run> FBoxTaken{}; // the run each box was worked out for
};

long Inside(TRun& run, int node, int first, int last, TAoiSweep& sweep);

// A stretch of the run a polygon's edge may cross is halved: each half has a
// smaller box, and the polygon moves less over it. A box's sides are quick to
// work out for each point instead.
long Across(TRun& run, int node, int first, int last, TAoiSweep& sweep)
{
    if (last - first > Fewest && sweep.Aoi().Shape() == TAoiShape::Polygon) {
        const int middle = first + (last - first) / 2;
        return Inside(run, 2 * node, first, middle, sweep) + Inside(run, 2 * node + 1, middle, last, sweep);
    }
    return sweep.Inside(run.Points(first, last), run.Times(first, last));
}

long Inside(TRun& run, int node, int first, int last, TAoiSweep& sweep)
{
    const std::span<const double> times = run.Times(first, last);
    switch (sweep.Over(run.Box(node, first, last), times.front(), times.back())) {
    case TAoiSweep::TVerdict::Outside:
        return 0;
    case TAoiSweep::TVerdict::Inside:
        return last - first;
    case TAoiSweep::TVerdict::Either:
        break;
    }
    return Across(run, node, first, last, sweep);
}

// The whole run, asked from the box taken with it over all its time; its
// points only when needed.
long Inside(TRun& run, TAoiSweep& sweep)
{
    switch (sweep.Over(run.WholeBox(), run.FromMs(), run.ToMs())) {
    case TAoiSweep::TVerdict::Outside:
        return 0;
    case TAoiSweep::TVerdict::Inside:
        return run.Size();
    case TAoiSweep::TVerdict::Either:
        break;
    }
    run.Gather();
    return Across(run, 1, 0, run.Size(), sweep);
}
// The valid samples' box.
QRect SampleBox(const TEyedatContainer& eyedata, QPoint offset, int first, int last)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = first; i < last; ++i) {
        const TDataItem& sample = eyedata.EDTData[size_t(i)];
        if (sample.pupil_diameter <= 0)
            continue;
        left = std::min(left, sample.horz_eye_pos + offset.x());
        right = std::max(right, sample.horz_eye_pos + offset.x());
        top = std::min(top, sample.vert_eye_pos + offset.y());
        bottom = std::max(bottom, sample.vert_eye_pos + offset.y());
    }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

long Pixels(const QRect& area)
{
    return long(area.width()) * long(area.height());
}

// The pixels to count samples on for static areas: those the areas hold, or
// only those valid samples reach as well when they are many; none when there
// are too many still.
std::optional<QRect> StaticPixels(const std::vector<TAoiSweep>& sweeps, const TEyedatContainer& eyedata,
                                  QPoint offset, int first, int last, long maxPixels)
{
    QRect area;
    for (const TAoiSweep& sweep : sweeps)
        if (!sweep.Aoi().Dynamic())
            area |= Pixels(sweep.Aoi().Keyframes().front().Outline.Bounds());
    if (Pixels(area) > maxPixels)
        area &= SampleBox(eyedata, offset, first, last);
    if (Pixels(area) > maxPixels)
        return std::nullopt;
    return area;
}
} // namespace

std::vector<long> TAoiSampleCounter::Count(std::vector<TAoiSweep>& sweeps, const TEyedatContainer& eyedata,
                                           QPoint offset, int first, int last, long maxPixels)
{
    const std::optional<QRect> pixels = StaticPixels(sweeps, eyedata, offset, first, last, maxPixels);
    THistogram histogram(pixels.value_or(QRect()));
    std::vector<size_t> swept;
    for (size_t a = 0; a < sweeps.size(); ++a)
        if (!pixels || sweeps[a].Aoi().Dynamic())
            swept.push_back(a);
    std::vector<long> counts(sweeps.size());
    TRun run;
    for (int start = first; start < last; start += Run) {
        run.Take(eyedata, offset, start, std::min(start + Run, last), histogram.Adder());
        if (run.Size() == 0)
            continue;
        for (const size_t a : swept)
            counts[a] += Inside(run, sweeps[a]);
    }
    for (size_t a = 0; a < sweeps.size(); ++a)
        if (pixels && !sweeps[a].Aoi().Dynamic())
            counts[a] = histogram.Inside(sweeps[a].Aoi().Keyframes().front().Outline);
    return counts;
}
