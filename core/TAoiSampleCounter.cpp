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

struct TSamplePoint
{
    int Index;
    int X, Y;
};

// The valid samples of a run, and the boxes around it, its halves, their
// halves... down to the fewest, each worked out once for all areas.
class TRun
{
public:
    void Take(const TEyedatContainer& eyedata, QPoint offset, int first, int last)
    {
        // Counted in a local: a member might be written through the points.
        int size = 0;
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        const TDataItem* samples = eyedata.EDTData.data();
        for (int i = first; i < last; ++i) {
            if (samples[i].pupil_diameter <= 0)
                continue;
            const int x = samples[i].horz_eye_pos + offset.x(), y = samples[i].vert_eye_pos + offset.y();
            FPoints[size_t(size++)] = {i, x, y};
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        FSize = size;
        ++FTaken;
        FBoxes[1] = QRectF(QPointF(left, top), QPointF(right, bottom));
        FBoxTaken[1] = FTaken;
    }
    int Size() const { return FSize; }
    const TSamplePoint& operator[](int i) const { return FPoints[size_t(i)]; }
    // Node 1 is the whole run; node k's halves are 2k and 2k + 1.
    const QRectF& Box(int node, int first, int last)
    {
        if (FBoxTaken[size_t(node)] != FTaken) {
            int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
            for (int i = first; i < last; ++i) {
                left = std::min(left, FPoints[size_t(i)].X);
                right = std::max(right, FPoints[size_t(i)].X);
                top = std::min(top, FPoints[size_t(i)].Y);
                bottom = std::max(bottom, FPoints[size_t(i)].Y);
            }
            FBoxes[size_t(node)] = QRectF(QPointF(left, top), QPointF(right, bottom));
            FBoxTaken[size_t(node)] = FTaken;
        }
        return FBoxes[size_t(node)];
    }

private:
    std::array<TSamplePoint, Run> FPoints;
    int FSize = 0;
    long FTaken = 0;
    std::array<QRectF, 2 * Run> FBoxes;
    std::array<long, 2 * Run> FBoxTaken{}; // the run each box was worked out for
};

// A stretch of the run the area's edge may cross is halved: each half has a
// smaller box, and a moving area moves less over it.
long Inside(TRun& run, int node, int first, int last, TAoiSweep& sweep, double period)
{
    switch (sweep.Over(run.Box(node, first, last), run[first].Index * period, run[last - 1].Index * period)) {
    case TAoiSweep::TVerdict::Outside:
        return 0;
    case TAoiSweep::TVerdict::Inside:
        return last - first;
    case TAoiSweep::TVerdict::Either:
        break;
    }
    if (last - first > Fewest) {
        const int middle = first + (last - first) / 2;
        return Inside(run, 2 * node, first, middle, sweep, period) +
               Inside(run, 2 * node + 1, middle, last, sweep, period);
    }
    long inside = 0;
    for (int i = first; i < last; ++i)
        inside += sweep.Contains(QPointF(run[i].X, run[i].Y), run[i].Index * period);
    return inside;
}

// The whole pixels within a box.
QRect Pixels(const QRectF& box)
{
    return QRect(QPoint(int(std::ceil(std::clamp(box.left(), -Far, Far))), int(std::ceil(std::clamp(box.top(), -Far, Far)))),
                 QPoint(int(std::floor(std::clamp(box.right(), -Far, Far))),
                        int(std::floor(std::clamp(box.bottom(), -Far, Far)))));
}

// The valid samples counted per pixel over an area, row by row.
class THistogram
{
public:
    explicit THistogram(const QRect& area)
        : FArea(area), FWidth(unsigned(area.width())), FHeight(unsigned(area.height())),
          FCounts(size_t(FWidth) * size_t(FHeight))
    {
    }

    void Add(const TRun& run)
    {
        const int left = FArea.left(), top = FArea.top(), size = run.Size();
        uint32_t* counts = FCounts.data();
        for (int i = 0; i < size; ++i) {
            const unsigned x = unsigned(run[i].X - left), y = unsigned(run[i].Y - top);
            if (x < FWidth && y < FHeight)
                ++counts[size_t(y) * FWidth + x];
        }
    }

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
    std::optional<THistogram> histogram;
    if (const std::optional<QRect> pixels = StaticPixels(sweeps, eyedata, offset, first, last, maxPixels))
        histogram.emplace(*pixels);
    std::vector<size_t> swept;
    for (size_t a = 0; a < sweeps.size(); ++a)
        if (!histogram || sweeps[a].Aoi().Dynamic())
            swept.push_back(a);
    std::vector<long> counts(sweeps.size());
    TRun run;
    for (int start = first; start < last; start += Run) {
        run.Take(eyedata, offset, start, std::min(start + Run, last));
        if (run.Size() == 0)
            continue;
        if (histogram)
            histogram->Add(run);
        for (const size_t a : swept)
            counts[a] += Inside(run, 1, 0, run.Size(), sweeps[a], eyedata.FrameRate());
    }
    for (size_t a = 0; a < sweeps.size(); ++a)
        if (histogram && !sweeps[a].Aoi().Dynamic())
            counts[a] = histogram->Inside(sweeps[a].Aoi().Keyframes().front().Outline);
    return counts;
}
