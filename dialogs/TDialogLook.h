#pragma once

#include <QSize>

#include <initializer_list>
#include <utility>

class QDialog;
class QWidget;

// The look shared by the program's dialogs: the sans font at 11 pixels and a
// fixed size of at least the designed client area.
class TDialogLook
{
public:
    // Call once the dialog's layout is built.
    static void Apply(QDialog& dialog, QSize clientArea);
    // Gives each control its field's name, by which tests find it.
    static void Name(std::initializer_list<std::pair<QWidget*, const char*>> controls);
};
