#pragma once

#include "core/TAoi.h"

#include <QRectF>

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
    TVerdict Over(const QRectF& box, double fromMs, double toMs);
    // Whether the area is active at `timeMs` and holds `point` then, as
    // TAoi::ContainsAt says.
    bool Contains(QPointF point, double timeMs);

private:
    bool ActiveAt(double timeMs) const { return FAlways || (FFirst <= timeMs && timeMs <= FLast); }
    // The first keyframe after `timeMs`, found from where the last search ended.
    size_t Seek(double timeMs);
    // The keyframes k and k + 1 around `timeMs`, `next` the first after it,
    // and how far it lies between them; none beyond either end.
    double Between(double timeMs, size_t next) const;
    // A rectangle's or an ellipse's box at `timeMs`.
    QRectF BoxAt(double timeMs, size_t next) const;
    // A polygon's shape at `timeMs`: a keyframe's own or worked out in `scratch`.
    const TAoiOutline& PolygonAt(double timeMs, size_t next, TAoiOutline& scratch) const;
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
    std::vector<QRectF> FStretchBounds; // keyframes k and k + 1's boxes together; the last one's alone
    size_t FNext = 0;
    TAoiOutline FStart, FEnd;
};
