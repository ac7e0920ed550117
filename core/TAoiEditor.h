#pragma once

#include "core/TAoiHistory.h"

#include <QColor>
#include <QPointF>

#include <vector>

enum class TAoiTool { Select, Rectangle, Ellipse, Polygon };

// What an editor of areas of interest is doing between a person's mouse
// actions: the tool in hand, the area selected, a drag under way and a shape
// being drawn. It turns presses, moves and releases, given in the picture's
// pixels at a time of the recording, into edits of the history's set, so
// each finished gesture is one step to undo. Edits that the set refuses
// throw std::runtime_error with what is wrong, changing nothing.
class TAoiEditor
{
public:
    // A box smaller than this either way is a click, not a shape.
    static constexpr double MinimumSide = 2.0;

    explicit TAoiEditor(TAoiHistory& history) : FHistory(history) {}

    const TAoiSet& Set() const { return FHistory.Set(); }
    TAoiTool Tool() const { return FTool; }
    // Drops a shape being drawn.
    void SetTool(TAoiTool tool);
    // -1: none.
    int Selected() const { return FSelected < Set().Count() ? FSelected : -1; }
    void Select(int index);

    // A press of the button at `point` at `timeMs`; a handle of the selected
    // area within `reach` pixels is taken before the areas under the point.
    void Press(QPointF point, double timeMs, double reach);
    // The pointer moved, with the button down or not.
    void Move(QPointF point);
    void Release(QPointF point);
    // Ends the polygon being drawn (a double click, Enter); fewer than three
    // vertices make nothing.
    void FinishPolygon();
    // Drops the shape being drawn and ends a drag.
    void Cancel();

    bool Drawing() const { return !FDrawn.empty(); }
    // The points of the shape being drawn with the pointer's place last: a
    // box's two corners, or a polygon's vertices so far.
    std::vector<QPointF> DrawnPoints() const;

    // On the selected area.
    void Rename(const QString& name);
    void Delete();
    void SetColor(const QColor& color);
    // A keyframe at `timeMs` with the shape the area has there.
    void SetKeyframe(double timeMs);
    // Removes the keyframe at exactly `timeMs`.
    void RemoveKeyframe(double timeMs);

    void Undo();
    void Redo();

    // The colour a new area takes: one of a few that differ, in turn.
    static QColor NewColour(int count);

private:
    enum class TDrag { None, Shape, Body, Handle };

    void Make(const TAoiOutline& outline);
    // The selected area, or a refusal saying none is.
    int Chosen() const;
    void DragTo(QPointF point);

    TAoiHistory& FHistory;
    TAoiTool FTool = TAoiTool::Select;
    int FSelected = -1;
    TDrag FDrag = TDrag::None;
    bool FDragEdited = false; // the drag's first edit is its own step, the rest fold into it
    double FTime = 0.0;
    int FHandle = -1;
    QPointF FStart, FPointer;
    TAoiOutline FStartOutline;
    std::vector<QPointF> FDrawn; // corners or vertices fixed so far
};
