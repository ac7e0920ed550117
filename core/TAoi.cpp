/*
 * Keeps an area of interest's name, colour and keyframes valid, and answers where the area is at a
 * time of the recording. Every keyframe lookup rests on After, a binary search for the first
 * keyframe later than a time, so the vector must stay in strictly rising time order;
 * CheckKeyframes enforces that on construction and the editing methods insert only at After's
 * position. Checks throw std::runtime_error before a value is stored. ContainsAt combines ActiveAt
 * with the interpolated shape, working it out in the caller's scratch outline.
 */
#include "core/TAoi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString Milliseconds(double ms)
{
    // Fifteen significant digits, so a time such as 1234.5678 is shown whole rather than rounded
    // to Qt's default of six.
    return QString::number(ms, 'g', 15) + QStringLiteral(" ms");
}

QString WithArticle(TAoiShape shape)
{
    // Only the ellipse takes "an"; the other shapes take "a".
    return (shape == TAoiShape::Ellipse ? QStringLiteral("an ") : QStringLiteral("a ")) + TAoiOutline::ShapeName(shape);
}

void CheckTime(double timeMs, const QString& where = {})
{
    // Written as a negated comparison so NaN, for which every comparison is false, fails along
    // with negative times; isfinite also rejects infinity.
    if (!(timeMs >= 0.0) || !std::isfinite(timeMs))
        Fail(where + QStringLiteral("the time %1 is not a time of the recording").arg(Milliseconds(timeMs)));
}
} // namespace

TAoi::TAoi(const QString& name, const QColor& color, std::vector<TKeyframe> keyframes, bool hold)
    : FHold(hold), FKeyframes(std::move(keyframes))
{
    // The keyframes are already moved in, but a throw here means no area is built at all.
    SetName(name);
    SetColor(color);
    CheckKeyframes();
}

// A single keyframe makes the area static, and a static area is active at every time, so the 0 has
// no effect on where it shows.
TAoi::TAoi(const QString& name, const QColor& color, const TAoiOutline& outline)
    : TAoi(name, color, {TKeyframe{0.0, outline, {}}})
{
}

QString TAoi::Outside()
{
    return QStringLiteral("(none)");
}

void TAoi::CheckName(const QString& name)
{
    if (name.trimmed().isEmpty())
        Fail(QStringLiteral("an AOI needs a name"));
    // The comparison is exact, so only the very text of Outside is refused.
    if (name == Outside())
        Fail(QStringLiteral("\"%1\" stands for fixations outside every AOI and cannot name one").arg(Outside()));
}

void TAoi::SetName(const QString& name)
{
    CheckName(name);
    FName = name;
}

// Files keep the colour without its alpha, so it is kept opaque.
void TAoi::SetColor(const QColor& color)
{
    if (!color.isValid())
        Fail(QStringLiteral("the colour is not valid"));
    FColor = QColor(color.red(), color.green(), color.blue());
}

void TAoi::CheckKeyframes() const
{
    if (FKeyframes.empty())
        Fail(QStringLiteral("an AOI needs at least one keyframe"));
    const TAoiOutline& first = FKeyframes.front().Outline;
    for (size_t k = 0; k < FKeyframes.size(); ++k) {
        const TKeyframe& key = FKeyframes[k];
        const QString where = QStringLiteral("keyframe %1: ").arg(k + 1);
        CheckTime(key.TimeMs, where);
        // Equal times fail too: with keyframes at 0, 500 and 500, keyframe 3 is refused for not
        // coming after keyframe 2. A zero gap would also divide by zero in OutlineAt.
        if (k > 0 && !(key.TimeMs > FKeyframes[k - 1].TimeMs))
            Fail(where + QStringLiteral("the time %1 does not come after the %2 of keyframe %3")
                             .arg(Milliseconds(key.TimeMs), Milliseconds(FKeyframes[k - 1].TimeMs))
                             .arg(k));
        if (key.Outline.Shape() != first.Shape())
            Fail(where + QStringLiteral("%1 where keyframe 1 has %2")
                             .arg(WithArticle(key.Outline.Shape()), WithArticle(first.Shape())));
        // Moving between keyframes pairs points by position, so each keyframe needs as many as the
        // first.
        if (key.Outline.Points().size() != first.Points().size())
            Fail(where + QStringLiteral("%1 points where keyframe 1 has %2")
                             .arg(key.Outline.Points().size())
                             .arg(first.Points().size()));
    }
}

bool TAoi::ActiveAt(double timeMs) const
{
    // A static area and a held one are active everywhere; otherwise both ends are included.
    return !Dynamic() || FHold || (FKeyframes.front().TimeMs <= timeMs && timeMs <= FKeyframes.back().TimeMs);
}

std::vector<TAoi::TKeyframe>::const_iterator TAoi::After(double timeMs) const
{
    // With keyframes at 0, 1000 and 2000, After(1000) is the one at 2000, After(-5) is the first
    // and After(2500) is end; a keyframe at exactly the time lies just before the result.
    return std::upper_bound(FKeyframes.begin(), FKeyframes.end(), timeMs,
                            [](double t, const TKeyframe& key) { return t < key.TimeMs; });
}

TAoiOutline TAoi::OutlineAt(double timeMs) const
{
    TAoiOutline outline;
    OutlineAt(timeMs, outline);
    return outline;
}

void TAoi::OutlineAt(double timeMs, TAoiOutline& outline) const
{
    const auto next = After(timeMs);
    if (next == FKeyframes.begin()) {
        outline = FKeyframes.front().Outline;
        return;
    }
    if (next == FKeyframes.end()) {
        outline = FKeyframes.back().Outline;
        return;
    }
    const TKeyframe& previous = *(next - 1);
    // Here previous.TimeMs <= timeMs < next->TimeMs, so the fraction lies in [0, 1): at 1250
    // between keyframes at 1000 and 2000 it is 0.25.
    outline.SetBetween(previous.Outline, next->Outline,
                       (timeMs - previous.TimeMs) / (next->TimeMs - previous.TimeMs));
}

bool TAoi::ContainsAt(QPointF point, double timeMs, TAoiOutline& scratch) const
{
    if (!ActiveAt(timeMs))
        return false;
    // Skips copying the outline into scratch when there is only one shape.
    if (!Dynamic())
        return FKeyframes.front().Outline.Contains(point);
    OutlineAt(timeMs, scratch);
    return scratch.Contains(point);
}

void TAoi::CheckOutline(const TAoiOutline& outline) const
{
    if (outline.Shape() != Shape())
        Fail(QStringLiteral("\"%1\" is %2, not %3").arg(FName, WithArticle(Shape()), WithArticle(outline.Shape())));
    // A static area may take any number of points, since its one keyframe defines them.
    if (Dynamic() && outline.Points().size() != FKeyframes.front().Outline.Points().size())
        Fail(QStringLiteral("\"%1\" has %2 points in each keyframe, not %3")
                 .arg(FName)
                 .arg(FKeyframes.front().Outline.Points().size())
                 .arg(outline.Points().size()));
}

void TAoi::SetOutlineAt(double timeMs, const TAoiOutline& outline)
{
    CheckOutline(outline);
    if (!Dynamic()) {
        FKeyframes.front().Outline = outline;
        return;
    }
    if (const std::optional<int> key = KeyframeAt(timeMs)) {
        FKeyframes[size_t(*key)].Outline = outline;
        return;
    }
    // An existing keyframe's time was checked already; only a new one needs checking.
    CheckTime(timeMs);
    FKeyframes.insert(After(timeMs), TKeyframe{timeMs, outline, {}});
}

void TAoi::AddKeyframe(double timeMs)
{
    if (KeyframeAt(timeMs))
        return;
    CheckTime(timeMs);
    // The shape is worked out before the insert, so the area looks the same at that time
    // afterwards. On a static area this makes it dynamic, and from then on it is active only
    // between its keyframes unless it holds.
    FKeyframes.insert(After(timeMs), TKeyframe{timeMs, OutlineAt(timeMs), {}});
}

void TAoi::RemoveKeyframe(int index)
{
    if (index < 0 || size_t(index) >= FKeyframes.size())
        throw std::out_of_range("no such keyframe");
    if (!Dynamic())
        Fail(QStringLiteral("\"%1\" has only this keyframe, which gives its shape").arg(FName));
    FKeyframes.erase(FKeyframes.begin() + index);
}

std::optional<int> TAoi::KeyframeAt(double timeMs) const
{
    const auto next = After(timeMs);
    // Times must match exactly as doubles; a keyframe 0.001 ms away is not found.
    if (next != FKeyframes.begin() && (next - 1)->TimeMs == timeMs)
        return int(next - 1 - FKeyframes.begin());
    return std::nullopt;
}
