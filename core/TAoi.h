#pragma once

#include "core/TAoiOutline.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// One area of interest: a name, a colour and a shape in the picture's pixels
// that may move over the recording. Each keyframe gives the shape at a time of
// the recording; between two keyframes every point moves on a straight line.
// With one keyframe the area is static and active over the whole recording,
// whatever the keyframe's time. With two or more it is active from the first
// keyframe's time to the last's, both included, and before and after only when
// it holds, keeping the first or the last shape there.
// Failures throw std::runtime_error saying what is wrong, keyframes numbered from 1.
class TAoi
{
public:
    struct TKeyframe
    {
        double TimeMs = 0.0;
        TAoiOutline Outline;
        QJsonObject Extra; // what a file said that this version does not know, kept for saving

        bool operator==(const TKeyframe&) const = default;
    };

    // Keyframes in rising order of time, none before 0, all of one shape, and
    // all with as many points as the first.
    TAoi(const QString& name, const QColor& color, std::vector<TKeyframe> keyframes, bool hold = false);
    // A static area.
    TAoi(const QString& name, const QColor& color, const TAoiOutline& outline);

    // What measures call fixations outside every area; no area takes the name.
    static QString Outside();

    const QString& Name() const { return FName; }
    void SetName(const QString& name);
    const QColor& Color() const { return FColor; }
    void SetColor(const QColor& color);
    TAoiShape Shape() const { return FKeyframes.front().Outline.Shape(); }
    bool Hold() const { return FHold; }
    void SetHold(bool hold) { FHold = hold; }
    const std::vector<TKeyframe>& Keyframes() const { return FKeyframes; }
    bool Dynamic() const { return FKeyframes.size() > 1; }
    const QJsonObject& Extra() const { return FExtra; }
    void SetExtra(const QJsonObject& extra) { FExtra = extra; }

    bool ActiveAt(double timeMs) const;
    // The shape at `timeMs`; before the first keyframe or after the last, that
    // keyframe's, whether or not the area is active then.
    TAoiOutline OutlineAt(double timeMs) const;
    // As above, into `outline`, whose storage is reused.
    void OutlineAt(double timeMs, TAoiOutline& outline) const;
    // Whether the area is active at `timeMs` and holds `point` then; a dynamic
    // area's shape is worked out in `scratch`.
    bool ContainsAt(QPointF point, double timeMs, TAoiOutline& scratch) const;

    // A static area takes `outline` as its only shape. A dynamic one takes it
    // at `timeMs`, in the keyframe there or in a new one.
    void SetOutlineAt(double timeMs, const TAoiOutline& outline);
    // A keyframe at `timeMs` with the shape the area has there; nothing when
    // there is one already.
    void AddKeyframe(double timeMs);
    // The last keyframe stays: an area always has a shape.
    void RemoveKeyframe(int index);
    // The keyframe at exactly `timeMs`, if any.
    std::optional<int> KeyframeAt(double timeMs) const;

    bool operator==(const TAoi&) const = default;

private:
    static void CheckName(const QString& name);
    void CheckKeyframes() const;
    void CheckOutline(const TAoiOutline& outline) const;
    // The first keyframe after `timeMs`.
    std::vector<TKeyframe>::const_iterator After(double timeMs) const;

    QString FName;
    QColor FColor;
    bool FHold = false;
    std::vector<TKeyframe> FKeyframes;
    QJsonObject FExtra;
};
