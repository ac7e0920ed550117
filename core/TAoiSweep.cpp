#include "core/TAoiSweep.h"

#include <algorithm>
#include <cmath>

namespace {
QRectF Unite(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

QPointF Larger(QPointF a, QPointF b)
{
    return QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

// How far the corners of box `a` lie from those of `b`, across and down.
QPointF Drift(const QRectF& a, const QRectF& b)
{
    return QPointF(std::max(std::abs(a.left() - b.left()), std::abs(a.right() - b.right())),
                   std::max(std::abs(a.top() - b.top()), std::abs(a.bottom() - b.bottom())));
}

QRectF Grown(const QRectF& box, QPointF by)
{
    return box.adjusted(-by.x(), -by.y(), by.x(), by.y());
}

TAoiSweep::TVerdict Verdict(bool inside)
{
    return inside ? TAoiSweep::TVerdict::Inside : TAoiSweep::TVerdict::Outside;
}
} // namespace

TAoiSweep::TAoiSweep(const TAoi& aoi)
    : FAoi(aoi), FKeys(aoi.Keyframes()), FShape(aoi.Shape()), FAlways(!aoi.Dynamic() || aoi.Hold()),
      FFirst(FKeys.front().TimeMs), FLast(FKeys.back().TimeMs)
{
    FTimes.reserve(FKeys.size());
    FBoxes.reserve(FKeys.size());
    FStretchBounds.reserve(FKeys.size());
    for (const TAoi::TKeyframe& key : FKeys) {
        FTimes.push_back(key.TimeMs);
        FBoxes.push_back(key.Outline.Bounds());
    }
    for (size_t k = 0; k < FBoxes.size(); ++k)
        FStretchBounds.push_back(k + 1 < FBoxes.size() ? Unite(FBoxes[k], FBoxes[k + 1]) : FBoxes[k]);
}

size_t TAoiSweep::Seek(double timeMs)
{
    if (FNext > 0 && FTimes[FNext - 1] > timeMs)
        FNext = size_t(std::upper_bound(FTimes.begin(), FTimes.end(), timeMs) - FTimes.begin());
    while (FNext < FTimes.size() && FTimes[FNext] <= timeMs)
        ++FNext;
    return FNext;
}

double TAoiSweep::Between(double timeMs, size_t next) const
{
    return (timeMs - FTimes[next - 1]) / (FTimes[next] - FTimes[next - 1]);
}

// Corner by corner as TAoiOutline::SetBetween moves a box, to the bit.
QRectF TAoiSweep::BoxAt(double timeMs, size_t next) const
{
    if (next == 0 || next == FKeys.size())
        return FBoxes[next == 0 ? 0 : next - 1];
    const double f = Between(timeMs, next);
    const QRectF &a = FBoxes[next - 1], &b = FBoxes[next];
    return QRectF(QPointF((1.0 - f) * a.left() + f * b.left(), (1.0 - f) * a.top() + f * b.top()),
                  QPointF((1.0 - f) * a.right() + f * b.right(), (1.0 - f) * a.bottom() + f * b.bottom()));
}

const TAoiOutline& TAoiSweep::PolygonAt(double timeMs, size_t next, TAoiOutline& scratch) const
{
    if (next == 0 || next == FKeys.size())
        return FKeys[next == 0 ? 0 : next - 1].Outline;
    scratch.SetBetween(FKeys[next - 1].Outline, FKeys[next].Outline, Between(timeMs, next));
    return scratch;
}

TAoiSweep::TVerdict TAoiSweep::Over(const QRectF& box, double fromMs, double toMs)
{
    if (!FAlways && (toMs < FFirst || fromMs > FLast))
        return TVerdict::Outside;
    const size_t nextFrom = Seek(fromMs);
    size_t nextTo = nextFrom;
    while (nextTo < FTimes.size() && FTimes[nextTo] <= toMs)
        ++nextTo;
    QRectF hull = FStretchBounds[std::max<size_t>(nextFrom, 1) - 1];
    for (size_t k = std::max<size_t>(nextFrom, 1); k < nextTo; ++k)
        hull = Unite(hull, FStretchBounds[k]);
    if (!TAoiOutline::BoxesMeet(hull, box))
        return TVerdict::Outside;
    if (!ActiveAt(fromMs) || !ActiveAt(toMs))
        return TVerdict::Either;
    return FShape == TAoiShape::Polygon ? PolygonsOver(box, fromMs, toMs, nextFrom, nextTo)
                                        : BoxesOver(box, fromMs, toMs, nextFrom, nextTo);
}

TAoiSweep::TVerdict TAoiSweep::BoxesOver(const QRectF& box, double fromMs, double toMs, size_t nextFrom,
                                         size_t nextTo) const
{
    const QRectF start = BoxAt(fromMs, nextFrom);
    QPointF drift = Drift(start, BoxAt(toMs, nextTo));
    for (size_t k = nextFrom; k < nextTo; ++k)
        drift = Larger(drift, Drift(start, FBoxes[k]));
    if (TAoiOutline::EdgeMeets(FShape, start, Grown(box, drift)))
        return TVerdict::Either;
    return Verdict(TAoiOutline::Contains(FShape, start, box.topLeft()));
}

TAoiSweep::TVerdict TAoiSweep::PolygonsOver(const QRectF& box, double fromMs, double toMs, size_t nextFrom,
                                            size_t nextTo)
{
    const TAoiOutline& start = PolygonAt(fromMs, nextFrom, FStart);
    QPointF drift = start.Drift(PolygonAt(toMs, nextTo, FEnd));
    for (size_t k = nextFrom; k < nextTo; ++k)
        drift = Larger(drift, start.Drift(FKeys[k].Outline));
    if (start.EdgeMeets(Grown(box, drift)))
        return TVerdict::Either;
    return Verdict(start.Contains(box.topLeft()));
}

bool TAoiSweep::Contains(QPointF point, double timeMs)
{
    if (FKeys.size() == 1)
        return TAoiOutline::BoxesMeet(FBoxes[0], QRectF(point, point)) && FKeys[0].Outline.Contains(point);
    if (!ActiveAt(timeMs))
        return false;
    const size_t next = Seek(timeMs);
    if (!TAoiOutline::BoxesMeet(FStretchBounds[std::max<size_t>(next, 1) - 1], QRectF(point, point)))
        return false;
    if (FShape == TAoiShape::Polygon)
        return PolygonAt(timeMs, next, FStart).Contains(point);
    return TAoiOutline::Contains(FShape, BoxAt(timeMs, next), point);
}
