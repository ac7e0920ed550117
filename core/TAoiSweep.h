#pragma once

#include "core/TAoi.h"

#include <QPoint>
#include <QRectF>

#include <algorithm>
#include <span>

#include <vector>

// An area's shapes over stretches of time, for the measures: whether a box of
// points lies inside the area all through a stretch, outside it all through,
// or may be either. Asked in rising order of time, as the measures walk a
// recording, a stretch costs little whatever the number of keyframes; asked
// out of order it is still right. The area must outlive the sweep.
class TAoiSweep
{
public:
    enum class TVerdict { Outside, Inside, Either };

    explicit TAoiSweep(const TAoi& aoi);

    const TAoi& Aoi() const { return FAoi; }

    // Every point of the closed `box` at every time from `fromMs` to `toMs`.
    // Whole boxes far from the area or within its core say so before any
    // shape is worked out.
    TVerdict Over(const QRectF& box, double fromMs, double toMs)
    {
        if (!FAlways && (toMs < FFirst || fromMs > FLast))
            return TVerdict::Outside;
        const size_t next = Seek(fromMs);
        // Most boxes lie far from every stretch of the area they are asked about.
        const TEdges edges = Edges(box);
        const size_t first = std::max<size_t>(next, 1) - 1;
        for (size_t k = first; k < FTimes.size() && (k == first || FTimes[k] <= toMs); ++k)
            if (FStretchBounds[k].Meets(edges))
                return Near(box, fromMs, toMs, next);
        return TVerdict::Outside;
    }
    // Whether the area is active at `timeMs` and holds `point` then, as
    // TAoi::ContainsAt says.
    bool Contains(QPointF point, double timeMs);
    // How many of `points`, each at its time in rising order, Contains would
    // say yes to; quicker than asking each when they lie between two keyframes.
    long Inside(std::span<const QPoint> points, std::span<const double> timesMs);

private:
    // A closed box by its sides; none when left lies beyond right.
    struct TEdges
    {
        double Left, Top, Right, Bottom;

        bool Holds(double x, double y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
        bool Holds(const TEdges& box) const { return Holds(box.Left, box.Top) && Holds(box.Right, box.Bottom); }
        bool Meets(const TEdges& box) const
        {
            return Left <= box.Right && box.Left <= Right && Top <= box.Bottom && box.Top <= Bottom;
        }
    };

    static TEdges Edges(const QRectF& box, double by = 0)
    {
        return {box.left() - by, box.top() - by, box.right() + by, box.bottom() + by};
    }
    static TEdges Unite(const TEdges& a, const TEdges& b);
    static TEdges Intersect(const TEdges& a, const TEdges& b);
    static TEdges Core(TAoiShape shape, const QRectF& box);

    bool ActiveAt(double timeMs) const { return FAlways || (FFirst <= timeMs && timeMs <= FLast); }
    // The first keyframe after `timeMs`, found from where the last search ended.
    size_t Seek(double timeMs)
    {
        if ((FNext < FTimes.size() && FTimes[FNext] <= timeMs) || (FNext > 0 && FTimes[FNext - 1] > timeMs))
            Reseek(timeMs);
        return FNext;
    }
    void Reseek(double timeMs);
    // Over, past the first look.
    TVerdict Near(const QRectF& box, double fromMs, double toMs, size_t nextFrom);
    // The keyframes k and k + 1 around `timeMs`, `next` the first after it,
    // and how far it lies between them; none beyond either end.
    double Between(double timeMs, size_t next) const;
    // A rectangle's or an ellipse's box at `timeMs`.
    QRectF BoxAt(double timeMs, size_t next) const;
    // A polygon's shape at `timeMs`: a keyframe's own or worked out in `scratch`.
    const TAoiOutline& PolygonAt(double timeMs, size_t next, TAoiOutline& scratch) const;
    // A box's sides moving from keyframe next - 1 to next.
    struct TMotion
    {
        TEdges From, By;
        double FromMs, PerMs; // from the first keyframe's time, and the share of the way a millisecond goes
        double Hair;
    };
    TMotion Motion(size_t next) const;
    // How many of `points`, at their times between keyframes next - 1 and
    // next or beyond either end, a rectangle or an ellipse active all through
    // holds: each side is worked out more quickly than TAoiOutline does, whose
    // rounding only matters to points near the edge, asked of it.
    long Moving(std::span<const QPoint> points, std::span<const double> timesMs, size_t next) const;
    // No point moves further over the stretch than its furthest one: when the
    // edge at the start, widened by that, stays clear of the box, no edge
    // crosses the box all through the stretch, and one point tells for all.
    TVerdict BoxesOver(const QRectF& box, double fromMs, double toMs, size_t nextFrom, size_t nextTo) const;
    TVerdict PolygonsOver(const QRectF& box, double fromMs, double toMs, size_t nextFrom, size_t nextTo);

    const TAoi& FAoi;
    const std::vector<TAoi::TKeyframe>& FKeys;
    std::vector<double> FTimes; // the keyframes' times, side by side for seeking
    TAoiShape FShape;
    bool FAlways;         // static or holding
    double FFirst, FLast; // the first and last keyframes' times
    std::vector<QRectF> FBoxes;         // each keyframe's box
    std::vector<TEdges> FStretchBounds; // keyframes k and k + 1's boxes together, a hair wider; the last one's alone
    // A box that every shape from keyframe k to k + 1 holds whole, a hair
    // narrower than it could be; none for polygons.
    std::vector<TEdges> FStretchCores;
    std::vector<double> FHairs; // how far rounding cannot reach in each stretch, both ends' boxes alike
    size_t FNext = 0;
    TAoiOutline FStart, FEnd;
};
