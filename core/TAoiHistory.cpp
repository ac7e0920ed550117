/*
 * Keeps whole copies of the set: Apply edits a copy and only then moves the old state onto the
 * undo stack, so a change that throws leaves the history as it was. Undo and Redo trade states
 * through Step, and serials let Modified recognise the saved state after going back to it.
 */
#include "core/TAoiHistory.h"

#include <stdexcept>

TAoiHistory::TAoiHistory(TAoiSet set)
{
    Reset(std::move(set));
}

void TAoiHistory::Reset(TAoiSet set)
{
    FCurrent = {std::move(set), FNextSerial++};
    FSavedSerial = FCurrent.Serial;
    FUndo.clear();
    FRedo.clear();
    FEditedLast = false;
}

void TAoiHistory::Edit(const std::function<void(TAoiSet&)>& change)
{
    Apply(change, true);
}

void TAoiHistory::ContinueEdit(const std::function<void(TAoiSet&)>& change)
{
    // An edit folds into the previous step only right after another edit; Reset, Undo and Redo
    // clear FEditedLast, so the next call starts a new step.
    Apply(change, !FEditedLast);
}

void TAoiHistory::Apply(const std::function<void(TAoiSet&)>& change, bool newStep)
{
    TState next{FCurrent.Set, FNextSerial++};
    change(next.Set);
    if (newStep) {
        if (FUndo.size() == Depth)
            FUndo.erase(FUndo.begin());
        FUndo.push_back(std::move(FCurrent));
    }
    FCurrent = std::move(next);
    FRedo.clear();
    FEditedLast = true;
}

void TAoiHistory::Undo()
{
    Step(FUndo, FRedo, "nothing to undo");
}

void TAoiHistory::Redo()
{
    Step(FRedo, FUndo, "nothing to redo");
}

void TAoiHistory::Step(std::vector<TState>& back, std::vector<TState>& forth, const char* nothing)
{
    if (back.empty())
        throw std::logic_error(nothing);
    forth.push_back(std::move(FCurrent));
    FCurrent = std::move(back.back());
    back.pop_back();
    FEditedLast = false;
}
