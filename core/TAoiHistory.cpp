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
    if (!CanUndo())
        throw std::logic_error("nothing to undo");
    FRedo.push_back(std::move(FCurrent));
    FCurrent = std::move(FUndo.back());
    FUndo.pop_back();
    FEditedLast = false;
}

void TAoiHistory::Redo()
{
    if (!CanRedo())
        throw std::logic_error("nothing to redo");
    FUndo.push_back(std::move(FCurrent));
    FCurrent = std::move(FRedo.back());
    FRedo.pop_back();
    FEditedLast = false;
}
