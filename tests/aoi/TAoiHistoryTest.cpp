/*
 * Checks TAoiHistory, which holds the current area set and applies each change as a function on
 * it. Edit makes a new undo step, ContinueEdit extends the last one, and Undo, Redo, Modified,
 * MarkSaved and Reset track the steps and whether the set matches the one saved.
 */
#include "core/TAoiHistory.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

// A 40 by 40 rectangle at 80, 80 whose bounds at time 0 the tests measure after moves.
TAoi Sign()
{
    return Static("sign", Box(S::Rectangle, 80, 80, 120, 120));
}

QRectF SignBounds(const TAoiHistory& history)
{
    return history.Set().At(0).OutlineAt(0).Bounds();
}
} // namespace

TEST(AoiHistory, UndoesAndRedoesEachEditInTurn)
{
    TAoiHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Modified());
    history.Edit([](TAoiSet& set) { set.Add(Sign()); });
    history.Edit([](TAoiSet& set) { set.Move(0, 0, {10, 0}); });
    history.Edit([](TAoiSet& set) { set.Rename(0, "road sign"); });
    EXPECT_TRUE(history.Modified());

    history.Undo();
    EXPECT_EQ(history.Set().At(0).Name(), "sign");
    EXPECT_EQ(SignBounds(history), QRectF(90, 80, 40, 40));
    history.Undo();
    EXPECT_EQ(SignBounds(history), QRectF(80, 80, 40, 40));
    history.Undo();
    EXPECT_EQ(history.Set().Count(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Modified()); // back where it started
    // Undoing with nothing to undo throws a logic error rather than doing nothing.
    EXPECT_THROW(history.Undo(), std::logic_error);

    history.Redo();
    history.Redo();
    EXPECT_EQ(SignBounds(history), QRectF(90, 80, 40, 40));
    EXPECT_TRUE(history.CanRedo());
    // A new edit drops what was undone.
    history.Edit([](TAoiSet& set) { set.Move(0, 0, {0, 10}); });
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(SignBounds(history), QRectF(90, 90, 40, 40));
    history.Undo();
    EXPECT_EQ(SignBounds(history), QRectF(90, 80, 40, 40));
}

TEST(AoiHistory, AnEditThatFailsLeavesNoTrace)
{
    TAoiHistory history;
    history.Edit([](TAoiSet& set) { set.Add(Sign()); });
    const TAoiSet before = history.Set();
    // Adding a second area named sign throws, and the whole edit is dropped with its earlier move:
    // the set is as before and only the first Add is left to undo.
    EXPECT_THROW(history.Edit([](TAoiSet& set) {
        set.Move(0, 0, {50, 50}); // done to the copy, then the second step fails
        set.Add(Sign());
    }),
                 std::runtime_error);
    EXPECT_EQ(history.Set(), before);
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
}

TEST(AoiHistory, ADragIsOneStep)
{
    TAoiHistory history(SetOf({Sign()}));
    history.Edit([](TAoiSet& set) { set.Rename(0, "road sign"); });
    // The editor starts each drag with Edit and goes on with ContinueEdit.
    history.Edit([](TAoiSet& set) { set.Move(0, 0, {1, 0}); });
    // Ten one-unit moves, one Edit and nine ContinueEdits, take the left edge from 80 to 90 and
    // are undone together, leaving the rename made before them.
    for (int step = 0; step < 9; ++step)
        history.ContinueEdit([](TAoiSet& set) { set.Move(0, 0, {1, 0}); });
    EXPECT_EQ(SignBounds(history), QRectF(90, 80, 40, 40));
    history.Undo();
    EXPECT_EQ(SignBounds(history), QRectF(80, 80, 40, 40));
    EXPECT_EQ(history.Set().At(0).Name(), "road sign");
    // After an undo there is nothing to go on with: a new step begins.
    history.ContinueEdit([](TAoiSet& set) { set.Move(0, 0, {0, 5}); });
    history.Undo();
    EXPECT_EQ(SignBounds(history), QRectF(80, 80, 40, 40));
    EXPECT_EQ(history.Set().At(0).Name(), "road sign");
}

// Undoing past the saved state or extending the saved step with ContinueEdit both count as
// changes; Reset starts over with the given set, unmodified and with no steps.
TEST(AoiHistory, KnowsWhetherTheSetDiffersFromTheOneSaved)
{
    TAoiHistory history(SetOf({Sign()}));
    EXPECT_FALSE(history.Modified());
    history.Edit([](TAoiSet& set) { set.Move(0, 0, {1, 0}); });
    history.MarkSaved();
    EXPECT_FALSE(history.Modified());
    history.Undo();
    EXPECT_TRUE(history.Modified());
    history.Redo();
    EXPECT_FALSE(history.Modified());
    history.ContinueEdit([](TAoiSet& set) { set.Move(0, 0, {1, 0}); });
    EXPECT_TRUE(history.Modified());

    history.Reset(TAoiSet());
    EXPECT_FALSE(history.Modified());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

// Depth + 5 one-unit moves leave only Depth undo steps, so undoing them all keeps the first five
// moves: left edge 80 + 5 = 85.
TEST(AoiHistory, ForgetsTheOldestStepsBeyondItsDepth)
{
    TAoiHistory history(SetOf({Sign()}));
    for (size_t step = 0; step < TAoiHistory::Depth + 5; ++step)
        history.Edit([](TAoiSet& set) { set.Move(0, 0, {1, 0}); });
    size_t undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, TAoiHistory::Depth);
    EXPECT_EQ(SignBounds(history), QRectF(85, 80, 40, 40));
}
