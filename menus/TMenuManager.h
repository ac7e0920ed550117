#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class TBCComboBox;
class TBCImageList;

// Builds the window's menu bar at run time: a panel across the top of the owner
// window holding a QMenuBar, plus an optional combo box and a tool bar of action
// buttons beside the menu.
//
// A root or submenu entry is a QMenu; its menuAction() is the entry in its parent
// (hide or disable that to hide or disable the whole menu). A menu item is the
// bound QAction itself, so its caption, enabled and checked state and handler are
// the action's. A separator is a separator QAction owned by its menu.
class TMenuManager
{
public:
    // The panel is put at the top of aOwner: as the menu widget of a QMainWindow,
    // else as the first widget of the owner's box layout, else as a plain child.
    explicit TMenuManager(QWidget* aOwner);
    ~TMenuManager();
    TMenuManager(const TMenuManager&) = delete;
    TMenuManager& operator=(const TMenuManager&) = delete;

    // The image list whose icons the menu items show (by each action's image index).
    void SetImageList(TBCImageList* imageList);

    // Height of the menu panel: 0 hides the menu bar (full screen), 26 shows it.
    int Height() const;
    void SetHeight(int value);

    // A new menu that can hold children: top-level in the menu bar without a
    // parent, else a submenu of aparent. Position -1 appends, another value is the
    // index among the parent's entries.
    QMenu* AddRootItem(QMenu* aparent, int Position, const QString& CaptionText, bool RootEnabled);
    // Adds AAction as an entry of aparent; nullptr (and nothing added) without a parent.
    QAction* AddMenuItem(QMenu* aparent, int position, QAction* AAction);
    // Adds a separator to AParent; nullptr (and nothing added) without a parent.
    QAction* AddSeparatorItem(QMenu* AParent, int Position);
    // Removes the entry at Index from AParent (no-op for a bad index). The entry's
    // action stays with its owner; separators and submenus made here are freed.
    void DeleteItem(QMenu* AParent, int Index);
    // Removes every entry of AParent; AParent itself stays, enabled as it was.
    void ClearItems(QMenu* AParent);
    static int ItemCount(const QMenu* AParent);

    // A combo box on the menu panel at (PosLeft, 2), ComboWidth x 22.
    TBCComboBox* AddComboBox(const QString& DefaultText, int PosLeft, int ComboWidth);
    // A 23-pixel tool button for AAction on the tool bar beside the menu, or an
    // 8-pixel separator when AAction is nullptr.
    void AddActionButton(QAction* AAction);

    QFrame* MenuPanel() const;
    QMenuBar* MainMenuBar() const;
    // nullptr until the first AddActionButton.
    QToolBar* ActionButtonsToolBar() const;
    // nullptr until AddComboBox.
    TBCComboBox* ComboBox() const;

private:
    static void InsertAt(QWidget* parent, int position, QAction* entry);

    QPointer<QToolBar> FActionButtonsToolBar;
    int FLastToolButtonLeft = 0;
    QPointer<QFrame> FMenuPanel;
    TBCImageList* FImageList = nullptr;
    QPointer<QMenuBar> FActionMainMenuBar;
    QPointer<TBCComboBox> FComboBox;
    int FHeight = 26;
};
