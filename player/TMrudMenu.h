#pragma once

#include <QString>

#include <functional>

class QAction;
class TFOpen;
class TMrudList;
class TPlayerActions;

// File > MRUDs: the recently used directories as the submenu's entries, newest
// first, each carrying its directory as its data. Choosing an entry reopens
// through the Open dialog with the directory in its three file fields.
class TMrudMenu
{
public:
    // `chosen` is the window's handler of an entry.
    TMrudMenu(TMrudList& directories, TPlayerActions& actions, TFOpen& open, std::function<void(QAction*)> chosen);

    void Rebuild();
    void Add(const QString& directory);
    void Clear();
    void Choose(const QAction& entry);

private:
    QAction* CreateMRUDAction(const QString& directory);

    TMrudList& FDirectories;
    TPlayerActions& FActions;
    TFOpen& FOpen;
    std::function<void(QAction*)> FChosen;
};
