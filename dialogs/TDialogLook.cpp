#include "dialogs/TDialogLook.h"

#include <QDialog>
#include <QFont>

void TDialogLook::Apply(QDialog& dialog, QSize clientArea)
{
    QFont font = dialog.font();
    font.setPixelSize(11);
    dialog.setFont(font);
    dialog.setFixedSize(dialog.sizeHint().expandedTo(clientArea));
}
