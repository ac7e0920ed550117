/*
 * Looks areas up by name or by point, and applies each edit to one area only after checking the
 * name or index. Edits reach the area through Edited, whose at() throws std::out_of_range on a bad
 * index. Shape edits read the outline the area has at a time, change it, and store it back at that
 * same time.
 */
#include "core/TAoiSet.h"

#include <stdexcept>

int TAoiSet::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FAois.size(); ++i)
        if (FAois[i].Name() == name)
            return int(i);
    return -1;
}

int TAoiSet::TopmostAt(QPointF point, double timeMs) const
{
    // One outline buffer is handed to every ContainsAt call; walking from the end finds the
    // topmost area first.
    TAoiOutline scratch;
    for (int i = Count() - 1; i >= 0; --i)
        if (FAois[size_t(i)].ContainsAt(point, timeMs, scratch))
            return i;
    return -1;
}

QString TAoiSet::FreeName(const QString& stem) const
{
    // The first free number wins, gaps included: with only "AOI 2" taken, stem "AOI" gives "AOI
    // 1"; with 1 and 2 taken, it gives "AOI 3".
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(stem).arg(n);
        if (IndexOf(name) < 0)
            return name;
    }
}

void TAoiSet::CheckFree(const QString& name, int except) const
{
    const int other = IndexOf(name);
    // `except` lets an area being renamed keep its own name; Add passes -1, so any match throws.
    if (other >= 0 && other != except)
        throw std::runtime_error(QStringLiteral("an AOI named \"%1\" exists already").arg(name).toStdString());
}

int TAoiSet::Add(const TAoi& aoi)
{
    CheckFree(aoi.Name(), -1);
    FAois.push_back(aoi);
    return Count() - 1;
}

void TAoiSet::Remove(int index)
{
    // Called only for its range check, so a bad index throws before erase is reached.
    At(index);
    FAois.erase(FAois.begin() + index);
}

void TAoiSet::Rename(int index, const QString& name)
{
    CheckFree(name, index);
    Edited(index).SetName(name);
}

void TAoiSet::SetColor(int index, const QColor& color)
{
    Edited(index).SetColor(color);
}

void TAoiSet::SetHold(int index, bool hold)
{
    Edited(index).SetHold(hold);
}

void TAoiSet::Move(int index, double timeMs, QPointF by)
{
    TAoi& aoi = Edited(index);
    aoi.SetOutlineAt(timeMs, aoi.OutlineAt(timeMs).Translated(by));
}

void TAoiSet::MoveHandle(int index, double timeMs, int handle, QPointF to)
{
    TAoi& aoi = Edited(index);
    aoi.SetOutlineAt(timeMs, aoi.OutlineAt(timeMs).WithHandleAt(handle, to));
}

void TAoiSet::Reshape(int index, double timeMs, const TAoiOutline& outline)
{
    Edited(index).SetOutlineAt(timeMs, outline);
}

void TAoiSet::SetKeyframe(int index, double timeMs)
{
    Edited(index).AddKeyframe(timeMs);
}

void TAoiSet::RemoveKeyframe(int index, int keyframe)
{
    Edited(index).RemoveKeyframe(keyframe);
}
