/*
 * Drives TAoiEditor through press, move and release calls as a view would, over a TAoiHistory
 * built by each test. The tests check what each drawing tool makes, how moves, reshapes, renames
 * and keyframe edits each land as one undoable step, and which operations throw and leave the
 * history untouched.
 */
#include "core/TAoiEditor.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;
// The pick-up distance given with each press; the tests grab a corner 3 pixels off and press about
// 3.6 pixels from a polygon's first vertex, both within it.
constexpr double Reach = 6.0;

// A press, moves along the way and a release, as a mouse makes them.
void Drag(TAoiEditor& editor, QPointF from, QPointF to, double timeMs = 0)
{
    editor.Press(from, timeMs, Reach);
    editor.Move((from + to) / 2);
    editor.Move(to);
    editor.Release(to);
}

QRectF BoundsAt(const TAoiEditor& editor, int index, double timeMs = 0)
{
    // For an area with keyframes this is the outline interpolated at timeMs.
    return editor.Set().At(index).OutlineAt(timeMs).Bounds();
}
} // namespace

// The box comes from the two corners whatever the drag direction: (120, 90) to (40, 30) gives left
// 40, top 30, width 80, height 60.
TEST(AoiEditor, DrawsEachShapeAsOneStepAndSelectsIt)
{
    struct TCase
    {
        TAoiTool Tool;
        S Shape;
    };
    for (const TCase& c : {TCase{TAoiTool::Rectangle, S::Rectangle}, TCase{TAoiTool::Ellipse, S::Ellipse}}) {
        TAoiHistory history;
        TAoiEditor editor(history);
        editor.SetTool(c.Tool);
        // Dragged up and to the left: the box is the same.
        editor.Press({120, 90}, 0, Reach);
        editor.Move({100, 70});
        EXPECT_EQ(editor.DrawnPoints(), (std::vector<QPointF>{{120, 90}, {100, 70}}));
        // While the shape is being drawn only the drawn points change; nothing reaches the history
        // until release.
        EXPECT_EQ(history.Set().Count(), 0);
        editor.Move({40, 30});
        editor.Release({40, 30});
        ASSERT_EQ(editor.Set().Count(), 1);
        EXPECT_EQ(editor.Set().At(0).Shape(), c.Shape);
        EXPECT_EQ(editor.Set().At(0).Name(), "AOI 1");
        EXPECT_EQ(BoundsAt(editor, 0), QRectF(40, 30, 80, 60));
        EXPECT_EQ(editor.Selected(), 0);
        // After one shape the tool falls back to Select.
        EXPECT_EQ(editor.Tool(), TAoiTool::Select);
        EXPECT_FALSE(editor.Drawing());
        editor.Undo();
        EXPECT_EQ(editor.Set().Count(), 0);
        EXPECT_EQ(editor.Selected(), -1);
    }
}

// A box one pixel wide is dropped without an undo step.
TEST(AoiEditor, AClickWithABoxToolMakesNothing)
{
    TAoiHistory history;
    TAoiEditor editor(history);
    editor.SetTool(TAoiTool::Rectangle);
    Drag(editor, {50, 50}, {51, 90}); // 1 pixel wide
    EXPECT_EQ(editor.Set().Count(), 0);
    EXPECT_FALSE(history.CanUndo());
}

// Three vertices placed by clicks, then the pointer moved to (30, 40), which shows as a fourth,
// loose point; closing on the first vertex or by FinishPolygon both keep only the three placed
// ones.
TEST(AoiEditor, DrawsAPolygonClosedOnItsFirstVertexOrFinished)
{
    for (const bool closeOnFirst : {true, false}) {
        TAoiHistory history;
        TAoiEditor editor(history);
        editor.SetTool(TAoiTool::Polygon);
        for (const QPointF vertex : {QPointF(10, 10), QPointF(100, 10), QPointF(60, 80)}) {
            editor.Press(vertex, 0, Reach);
            editor.Release(vertex);
        }
        editor.Move({30, 40});
        EXPECT_EQ(editor.DrawnPoints().size(), 4u);
        if (closeOnFirst)
            editor.Press({12, 13}, 0, Reach); // within reach of the first vertex
        else
            editor.FinishPolygon();
        ASSERT_EQ(editor.Set().Count(), 1);
        EXPECT_EQ(editor.Set().At(0).Keyframes()[0].Outline, Polygon({{10, 10}, {100, 10}, {60, 80}}));
        EXPECT_FALSE(editor.Drawing());
    }
}

// Finishing with two vertices makes nothing; Cancel drops the three drawn ones, so the next
// FinishPolygon has nothing to finish.
TEST(AoiEditor, APolygonOfTwoVerticesOrCancelledMakesNothing)
{
    TAoiHistory history;
    TAoiEditor editor(history);
    editor.SetTool(TAoiTool::Polygon);
    editor.Press({10, 10}, 0, Reach);
    editor.Press({50, 10}, 0, Reach);
    editor.FinishPolygon();
    EXPECT_EQ(editor.Set().Count(), 0);
    editor.Press({10, 10}, 0, Reach);
    editor.Press({50, 10}, 0, Reach);
    editor.Press({50, 50}, 0, Reach);
    editor.Cancel();
    editor.FinishPolygon();
    EXPECT_EQ(editor.Set().Count(), 0);
}

// With no tool set, a drag from inside the area moves it by the drag's offset (+30, -10): left 80
// becomes 110, top 80 becomes 70, and one undo takes it back and empties the history.
TEST(AoiEditor, MovesTheAreaUnderThePointerInOneStep)
{
    TAoiHistory history(SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120))}));
    TAoiEditor editor(history);
    Drag(editor, {100, 100}, {130, 90});
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(110, 70, 40, 40));
    editor.Undo();
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(80, 80, 40, 40));
    EXPECT_FALSE(history.CanUndo());
    editor.Redo();
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(110, 70, 40, 40));
}

// A drag that starts outside every area clears the selection and neither moves anything nor
// records a step.
TEST(AoiEditor, APressOutsideEveryAreaSelectsNone)
{
    TAoiHistory history(SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120))}));
    TAoiEditor editor(history);
    editor.Select(0);
    Drag(editor, {10, 10}, {30, 30});
    EXPECT_EQ(editor.Selected(), -1);
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(80, 80, 40, 40));
    EXPECT_FALSE(history.CanUndo());
}

// The corner lands on the pointer rather than keeping the 3-pixel grab offset, and the box is
// normalised once it passes the opposite corner: (120, 120) to (150, 160), 30 wide and 40 high.
TEST(AoiEditor, ReshapesByAHandleEvenThroughTheOppositeCorner)
{
    TAoiHistory history(SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120))}));
    TAoiEditor editor(history);
    editor.Select(0);
    // The top left corner, taken from 3 pixels off, dragged past the bottom right one and on.
    editor.Press({77, 78}, 0, Reach);
    editor.Move({100, 100});
    editor.Move({140, 150});
    editor.Move({150, 160});
    editor.Release({150, 160});
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(120, 120, 30, 40));
    editor.Undo();
    EXPECT_EQ(BoundsAt(editor, 0), QRectF(80, 80, 40, 40));
}

// SetKeyframe adds a second keyframe at 1000, making the area dynamic; the drag at 1000 changes
// only that keyframe, so at 500 the left edge lies halfway between 0 and 100, at 50.
TEST(AoiEditor, MovingADynamicAreaAtATimeSetsItsKeyframeThere)
{
    TAoiHistory history(SetOf({Static("car", Box(S::Rectangle, 0, 0, 20, 20))}));
    TAoiEditor editor(history);
    editor.Select(0);
    editor.SetKeyframe(1000);
    EXPECT_TRUE(editor.Set().At(0).Dynamic());
    Drag(editor, {10, 10}, {110, 10}, 1000);
    const TAoi& car = editor.Set().At(0);
    ASSERT_EQ(car.Keyframes().size(), 2u);
    EXPECT_EQ(car.OutlineAt(0).Bounds(), QRectF(0, 0, 20, 20));
    EXPECT_EQ(car.OutlineAt(1000).Bounds(), QRectF(100, 0, 20, 20));
    EXPECT_EQ(car.OutlineAt(500).Bounds(), QRectF(50, 0, 20, 20));
    // A drag at a time between keyframes makes a third.
    Drag(editor, {60, 10}, {60, 50}, 500);
    EXPECT_EQ(editor.Set().At(0).Keyframes().size(), 3u);

    editor.RemoveKeyframe(500);
    EXPECT_EQ(editor.Set().At(0).Keyframes().size(), 2u);
    // Removing a keyframe that is not there, or setting one where one exists, throws.
    EXPECT_THROW(editor.RemoveKeyframe(500), std::runtime_error);
    EXPECT_THROW(editor.SetKeyframe(1000), std::runtime_error);
    editor.Undo(); // the removal
    editor.Undo(); // the drag at 500
    editor.Undo(); // the drag at 1000
    editor.Undo(); // the keyframe
    EXPECT_FALSE(editor.Set().At(0).Dynamic());
}

// An area's only keyframe cannot be removed; the refusal records no step.
TEST(AoiEditor, ALastKeyframeCannotGo)
{
    TAoiHistory history(SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120))}));
    TAoiEditor editor(history);
    editor.Select(0);
    EXPECT_THROW(editor.RemoveKeyframe(0), std::runtime_error);
    EXPECT_FALSE(history.CanUndo());
}

// Rename and Delete need a selection, a name held by another area is refused, and the new name is
// trimmed of its surrounding spaces; Delete clears the selection and two undos bring back the area
// and its old name.
TEST(AoiEditor, RenamesDeletesAndRefusesWithoutASelection)
{
    TAoiHistory history(
        SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120)), Static("face", Box(S::Ellipse, 0, 0, 40, 40))}));
    TAoiEditor editor(history);
    EXPECT_THROW(editor.Rename("x"), std::runtime_error);
    EXPECT_THROW(editor.Delete(), std::runtime_error);
    editor.Select(1);
    EXPECT_THROW(editor.Rename("sign"), std::runtime_error); // taken
    editor.Rename("  speaker  ");
    EXPECT_EQ(editor.Set().At(1).Name(), "speaker");
    editor.Delete();
    EXPECT_EQ(editor.Set().Count(), 1);
    EXPECT_EQ(editor.Selected(), -1);
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(editor.Set().At(1).Name(), "face");
}

// With "AOI 1" taken the new area gets "AOI 2", and its colour is NewColour(1), which differs from
// NewColour(0).
TEST(AoiEditor, NewAreasTakeFreeNamesAndColoursInTurn)
{
    TAoiHistory history(SetOf({Static("AOI 1", Box(S::Rectangle, 0, 0, 5, 5))}));
    TAoiEditor editor(history);
    editor.SetTool(TAoiTool::Ellipse);
    Drag(editor, {100, 100}, {150, 150});
    EXPECT_EQ(editor.Set().At(1).Name(), "AOI 2");
    EXPECT_EQ(editor.Set().At(1).Color(), TAoiEditor::NewColour(1));
    EXPECT_NE(TAoiEditor::NewColour(0), TAoiEditor::NewColour(1));
}
