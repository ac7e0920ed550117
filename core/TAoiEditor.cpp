/*
 * Turns a person's presses, moves and releases, and commands on the selected area, into edits of
 * the set kept by a TAoiHistory. Press decides what a gesture is from the tool and what lies under
 * the point; Move feeds drags to DragTo; Release ends a drag and turns a dragged box into a new
 * area, while a polygon grows one press at a time until a press near its first vertex or
 * FinishPolygon. A drag's first change opens a history step and later ones fold into it with
 * ContinueEdit, so the whole drag undoes at once.
 */
#include "core/TAoiEditor.h"

#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

bool Near(QPointF a, QPointF b, double reach)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y() <= reach * reach;
}
} // namespace

void TAoiEditor::SetTool(TAoiTool tool)
{
    // Dropping the drawing first keeps the old tool's half-drawn shape from being finished under
    // the new tool.
    Cancel();
    FTool = tool;
}

void TAoiEditor::Select(int index)
{
    // An index outside the set clears the selection instead of failing.
    FSelected = index >= 0 && index < Set().Count() ? index : -1;
}

void TAoiEditor::Press(QPointF point, double timeMs, double reach)
{
    FTime = timeMs;
    FStart = FPointer = point;
    // Cleared so this press's first drag movement opens a new history step.
    FDragEdited = false;
    switch (FTool) {
    case TAoiTool::Rectangle:
    case TAoiTool::Ellipse:
        FDrawn = {point};
        FDrag = TDrag::Shape;
        return;
    case TAoiTool::Polygon:
        // With reach 5 and a first vertex at (10, 10), a press at (13, 14) is exactly 5 away and
        // closes a polygon of three or more vertices; a press farther away adds a vertex.
        if (FDrawn.size() >= 3 && Near(point, FDrawn.front(), reach))
            FinishPolygon();
        else
            FDrawn.push_back(point);
        return;
    case TAoiTool::Select: break;
    }
    // The selected area's handles win even where another area lies on top.
    if (Selected() >= 0) {
        FStartOutline = Set().At(Selected()).OutlineAt(timeMs);
        if (const std::optional<int> handle = FStartOutline.HandleNear(point, reach)) {
            FHandle = *handle;
            FDrag = TDrag::Handle;
            return;
        }
    }
    // Select turns an index outside the set into no selection, so a press on empty picture
    // deselects.
    Select(Set().TopmostAt(point, timeMs));
    FDrag = Selected() >= 0 ? TDrag::Body : TDrag::None;
    // The outline at the press is kept so DragTo measures every move from it.
    if (Selected() >= 0)
        FStartOutline = Set().At(Selected()).OutlineAt(timeMs);
}

void TAoiEditor::Move(QPointF point)
{
    // Without a drag only the pointer is recorded, which DrawnPoints shows as the moving end of a
    // shape being drawn.
    if (FDrag == TDrag::Body || FDrag == TDrag::Handle)
        DragTo(point);
    FPointer = point;
}

// A drag reshapes from where it started, so a box dragged through its
// opposite corner keeps following the handle taken.
void TAoiEditor::DragTo(QPointF point)
{
    // A release where the press was gives no move, so a plain click leaves the history unchanged.
    if (point == FPointer)
        return;
    const int index = Selected();
    const double time = FTime;
    // A body pressed at (100, 100) and now at (130, 90) is the starting outline shifted by (30,
    // -10).
    const TAoiOutline outline =
        FDrag == TDrag::Body ? FStartOutline.Translated(point - FStart) : FStartOutline.WithHandleAt(FHandle, point);
    const auto change = [index, time, &outline](TAoiSet& set) { set.Reshape(index, time, outline); };
    if (FDragEdited)
        FHistory.ContinueEdit(change);
    else
        FHistory.Edit(change);
    FDragEdited = true;
}

void TAoiEditor::Release(QPointF point)
{
    Move(point);
    // The drag ends whatever its kind; only a shape being drawn goes on to make an area.
    const TDrag drag = std::exchange(FDrag, TDrag::None);
    if (drag != TDrag::Shape)
        return;
    // Normalised so a box dragged up and to the left still has positive sides.
    const QRectF box = QRectF(FDrawn.front(), point).normalized();
    FDrawn.clear();
    // A box 1.5 pixels wide is taken as a click and makes nothing.
    if (box.width() < MinimumSide || box.height() < MinimumSide)
        return;
    Make(TAoiOutline(FTool == TAoiTool::Ellipse ? TAoiShape::Ellipse : TAoiShape::Rectangle,
                     {box.topLeft(), box.bottomRight()}));
}

void TAoiEditor::FinishPolygon()
{
    // The vertices are taken out either way, so too few of them are simply dropped.
    std::vector<QPointF> vertices = std::exchange(FDrawn, {});
    if (FTool == TAoiTool::Polygon && vertices.size() >= 3)
        Make(TAoiOutline(TAoiShape::Polygon, std::move(vertices)));
}

void TAoiEditor::Cancel()
{
    FDrawn.clear();
    FDrag = TDrag::None;
}

std::vector<QPointF> TAoiEditor::DrawnPoints() const
{
    if (FDrawn.empty())
        return {};
    std::vector<QPointF> points = FDrawn;
    points.push_back(FPointer);
    return points;
}

// A new area is static, named and coloured in turn, selected, and the tool
// goes back to selecting, so that it can be moved and reshaped at once.
void TAoiEditor::Make(const TAoiOutline& outline)
{
    int made = -1;
    FHistory.Edit([&made, &outline](TAoiSet& set) {
        // The colour is picked from the count before the new area is added.
        made = set.Add(TAoi(set.FreeName(QStringLiteral("AOI")), NewColour(set.Count()), outline));
    });
    FSelected = made;
    FTool = TAoiTool::Select;
}

int TAoiEditor::Chosen() const
{
    if (Selected() < 0)
        Fail(QStringLiteral("Select an AOI first."));
    return Selected();
}

void TAoiEditor::Rename(const QString& name)
{
    const int index = Chosen();
    FHistory.Edit([index, &name](TAoiSet& set) { set.Rename(index, name.trimmed()); });
}

void TAoiEditor::Delete()
{
    const int index = Chosen();
    FHistory.Edit([index](TAoiSet& set) { set.Remove(index); });
    // The deleted area's index is no longer selected.
    FSelected = -1;
}

void TAoiEditor::SetColor(const QColor& color)
{
    const int index = Chosen();
    FHistory.Edit([index, &color](TAoiSet& set) { set.SetColor(index, color); });
}

void TAoiEditor::SetKeyframe(double timeMs)
{
    const int index = Chosen();
    // Checked here so the refusal names the area and time before any history step is opened.
    if (Set().At(index).KeyframeAt(timeMs))
        Fail(QStringLiteral("%1 has a keyframe at %2 ms already.").arg(Set().At(index).Name()).arg(timeMs));
    FHistory.Edit([index, timeMs](TAoiSet& set) { set.SetKeyframe(index, timeMs); });
}

void TAoiEditor::RemoveKeyframe(double timeMs)
{
    const int index = Chosen();
    const TAoi& aoi = Set().At(index);
    const std::optional<int> keyframe = aoi.KeyframeAt(timeMs);
    // A static area's one keyframe cannot go, so it is refused with the same message.
    if (!keyframe || !aoi.Dynamic())
        Fail(QStringLiteral("%1 has no keyframe at %2 ms to remove.").arg(aoi.Name()).arg(timeMs));
    FHistory.Edit([index, k = *keyframe](TAoiSet& set) { set.RemoveKeyframe(index, k); });
}

void TAoiEditor::Undo()
{
    // Ends a drag first so a later move cannot fold into a step that undo has taken back.
    Cancel();
    FHistory.Undo();
}

void TAoiEditor::Redo()
{
    Cancel();
    FHistory.Redo();
}

QColor TAoiEditor::NewColour(int count)
{
    static const QColor colours[] = {QColor(0xff, 0x88, 0x00), QColor(0x00, 0x80, 0xff), QColor(0x2c, 0xa0, 0x2c),
                                     QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0xe3, 0x77, 0xc2)};
    // The colours repeat: with six areas already, the seventh gets the first colour again.
    return colours[count % std::size(colours)];
}
