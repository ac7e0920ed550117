#include "core/TAoiSampleCounter.h"

#include "eyedata/TEyedatContainer.h"

#include <algorithm>
#include <climits>

namespace {
// Samples in a run: short enough that a fixation's run has a small box, long
// enough that asking every area about a run costs little beside the samples.
constexpr int Run = 32;

struct TSamplePoint
{
    int Index;
    QPointF Point;
};

// The valid samples of a run and the box around them.
struct TRun
{
    std::vector<TSamplePoint> Points;
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;

    void Take(const TEyedatContainer& eyedata, QPoint offset, int first, int last)
    {
        Points.clear();
        Left = Top = INT_MAX;
        Right = Bottom = INT_MIN;
        for (int i = first; i < last; ++i) {
            const TDataItem& sample = eyedata.EDTData[size_t(i)];
            if (sample.pupil_diameter <= 0)
                continue;
            const int x = sample.horz_eye_pos + offset.x(), y = sample.vert_eye_pos + offset.y();
            Left = std::min(Left, x);
            Right = std::max(Right, x);
            Top = std::min(Top, y);
            Bottom = std::max(Bottom, y);
            Points.push_back({i, QPointF(x, y)});
        }
    }
    bool Meets(const QRectF& box) const
    {
        return box.left() <= Right && Left <= box.right() && box.top() <= Bottom && Top <= box.bottom();
    }
    bool InsideOf(const TAoiOutline& outline) const
    {
        return outline.Convex() && outline.Contains(QPointF(Left, Top)) && outline.Contains(QPointF(Right, Top)) &&
               outline.Contains(QPointF(Left, Bottom)) && outline.Contains(QPointF(Right, Bottom));
    }
};

long InStatic(const TRun& run, const TAoiOutline& outline, const QRectF& bounds)
{
    if (!run.Meets(bounds))
        return 0;
    if (run.InsideOf(outline))
        return long(run.Points.size());
    long inside = 0;
    for (const TSamplePoint& p : run.Points)
        inside += outline.Contains(p.Point);
    return inside;
}

long InDynamic(const TRun& run, const TAoi& aoi, double period, TAoiOutline& outline)
{
    const std::optional<QRectF> box =
        aoi.BoundsDuring(run.Points.front().Index * period, run.Points.back().Index * period);
    if (!box || !run.Meets(*box))
        return 0;
    long inside = 0;
    for (const TSamplePoint& p : run.Points) {
        const double time = p.Index * period;
        if (!aoi.ActiveAt(time))
            continue;
        aoi.OutlineAt(time, outline);
        inside += outline.Contains(p.Point);
    }
    return inside;
}
} // namespace

std::vector<long> TAoiSampleCounter::Count(const TAoiSet& set, const TEyedatContainer& eyedata, QPoint offset,
                                           int first, int last)
{
    std::vector<long> counts(size_t(set.Count()));
    const double period = eyedata.FrameRate();
    std::vector<QRectF> staticBounds;
    for (const TAoi& aoi : set.Aois())
        staticBounds.push_back(aoi.Keyframes().front().Outline.Bounds());
    TRun run;
    TAoiOutline outline;
    for (int start = first; start < last; start += Run) {
        run.Take(eyedata, offset, start, std::min(start + Run, last));
        if (run.Points.empty())
            continue;
        for (size_t a = 0; a < counts.size(); ++a) {
            const TAoi& aoi = set.Aois()[a];
            counts[a] += aoi.Dynamic() ? InDynamic(run, aoi, period, outline)
                                       : InStatic(run, aoi.Keyframes().front().Outline, staticBounds[a]);
        }
    }
    return counts;
}
