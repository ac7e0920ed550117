#pragma once

#include <QSize>

class QDialog;

// The look shared by the program's dialogs: the sans font at 11 pixels and a
// fixed size of at least the designed client area.
class TDialogLook
{
public:
    // Call once the dialog's layout is built.
    static void Apply(QDialog& dialog, QSize clientArea);
};
