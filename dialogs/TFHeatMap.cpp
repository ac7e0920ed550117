#include "dialogs/TFHeatMap.h"

#include "core/THeatMapJob.h"
#include "menus/TUserDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TFHeatMap::TFHeatMap(QWidget* parent)
    : QDialog(parent), PictureLabel(new QLabel),
      CBSamples(new QCheckBox(QStringLiteral("Weight every &sample instead of fixations"))),
      BSave(new QPushButton(QStringLiteral("&Save..."))), BClose(new QPushButton(QStringLiteral("&Close")))
{
    setWindowTitle(QStringLiteral("Heat Map"));
    PictureLabel->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CBSamples);
    buttons->addStretch();
    buttons->addWidget(BSave);
    buttons->addWidget(BClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PictureLabel);
    layout->addLayout(buttons);

    connect(CBSamples, &QCheckBox::toggled, this, &TFHeatMap::Refresh);
    connect(BSave, &QPushButton::clicked, this, &TFHeatMap::BSaveClick);
    connect(BClose, &QPushButton::clicked, this, &QDialog::close);
}

void TFHeatMap::Refresh()
{
    try {
        FPicture = OnCompose(CBSamples->isChecked());
    } catch (const std::exception& e) {
        FPicture = QImage();
        TUserDialogs::ShowError(e);
    }
    PictureLabel->setPixmap(QPixmap::fromImage(FPicture));
    BSave->setEnabled(!FPicture.isNull());
}

void TFHeatMap::BSaveClick()
{
    QString fileName = TUserDialogs::GetSaveFileName(QStringLiteral("Save Heat Map"), QString(),
                                                     QStringLiteral("PNG pictures (*.png)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".png");
    try {
        THeatMapJob::Save(FPicture, fileName, Inputs);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}
