#pragma once

#include <QMenu>

// The program's popup menu: a plain QMenu under the program's own name, so that
// all context menus share one class.
class TBCPopupMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

    // Shows the menu at a global screen position.
    void Popup(const QPoint& globalPos);
};
