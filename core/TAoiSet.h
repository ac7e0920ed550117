#pragma once

#include "core/TAoi.h"

#include <QJsonObject>

#include <vector>

// The areas of interest of a recording, in the order they were made, each
// name used once. Every change an editor makes is one call here, so that
// undoing one is going back to the set before it (TAoiHistory). A call that
// throws (std::runtime_error with what is wrong) changes nothing; an index out
// of range throws std::out_of_range. Times are milliseconds of the recording:
// a dynamic area changes its shape at that time (its keyframe there, made
// when missing), a static one everywhere.
class TAoiSet
{
public:
    int Count() const { return int(FAois.size()); }
    const std::vector<TAoi>& Aois() const { return FAois; }
    const TAoi& At(int index) const { return FAois.at(size_t(index)); }
    // -1 when no area has the name.
    int IndexOf(const QString& name) const;
    // The last area (drawn on top) active at `timeMs` that holds `point`; -1 when none.
    int TopmostAt(QPointF point, double timeMs) const;
    // `stem` followed by the first number from 1 that makes a free name.
    QString FreeName(const QString& stem) const;

    // Appends `aoi`; returns its index.
    int Add(const TAoi& aoi);
    void Remove(int index);
    void Rename(int index, const QString& name);
    void SetColor(int index, const QColor& color);
    void SetHold(int index, bool hold);

    // Moves the whole shape by `by` pixels.
    void Move(int index, double timeMs, QPointF by);
    // Drags one handle of the shape (TAoiOutline::Handle) to `to`.
    void MoveHandle(int index, double timeMs, int handle, QPointF to);
    // Gives the shape new points, as many as it has.
    void Reshape(int index, double timeMs, const TAoiOutline& outline);
    // A keyframe with the shape the area has at `timeMs`; the area becomes
    // dynamic when it was static.
    void SetKeyframe(int index, double timeMs);
    void RemoveKeyframe(int index, int keyframe);

    // What a file said at its top level that this version does not know.
    const QJsonObject& Extra() const { return FExtra; }
    void SetExtra(const QJsonObject& extra) { FExtra = extra; }

    bool operator==(const TAoiSet&) const = default;

private:
    TAoi& Edited(int index) { return FAois.at(size_t(index)); }
    void CheckFree(const QString& name, int except) const;

    std::vector<TAoi> FAois;
    QJsonObject FExtra;
};
