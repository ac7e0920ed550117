#pragma once

#include "core/TAoiSet.h"

#include <cstddef>
#include <functional>
#include <vector>

// The areas being edited, with their earlier and undone states to go back and
// forth between. Each state is a whole set: sets are small, and a copy cannot
// go wrong the way a command undone by hand can.
class TAoiHistory
{
public:
    // How many steps can be undone; the oldest go first.
    static constexpr size_t Depth = 500;

    explicit TAoiHistory(TAoiSet set = {});

    const TAoiSet& Set() const { return FCurrent.Set; }
    // A new set (opened from a file, say): nothing to undo or redo, and nothing
    // changed since it was saved.
    void Reset(TAoiSet set);

    // Applies `change` to a copy of the set, kept only when it throws nothing,
    // as one step to undo; the steps undone so far can no longer be redone.
    void Edit(const std::function<void(TAoiSet&)>& change);
    // As Edit, but folded into the last step when that was an edit too: a drag
    // moves a shape many times and is undone in one step.
    void ContinueEdit(const std::function<void(TAoiSet&)>& change);

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    void Undo();
    void Redo();

    // Whether the set differs from the one last saved (or reset to).
    bool Modified() const { return FCurrent.Serial != FSavedSerial; }
    void MarkSaved() { FSavedSerial = FCurrent.Serial; }

private:
    struct TState
    {
        TAoiSet Set;
        long Serial = 0; // names the state, so undoing back to the saved one is unmodified
    };

    void Apply(const std::function<void(TAoiSet&)>& change, bool newStep);
    // Goes to the last state of `back`, keeping the current one in `forth`.
    void Step(std::vector<TState>& back, std::vector<TState>& forth, const char* nothing);

    TState FCurrent;
    std::vector<TState> FUndo;
    std::vector<TState> FRedo;
    long FNextSerial = 1;
    long FSavedSerial = 0;
    bool FEditedLast = false;
};
