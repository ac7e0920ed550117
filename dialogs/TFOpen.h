#pragma once

#include "core/TRecordingParameters.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFilenameEdit;

// The Open dialog: the recording's files, background kind and both
// dimensions, taken and given as the recording's parameters. The player copies
// them when it opens a recording; the controls keep their values between
// showings, also after Cancel. Controls are named as their fields, for tests.
class TFOpen : public QDialog
{
    Q_OBJECT
public:
    explicit TFOpen(QWidget* parent = nullptr);

    static constexpr int HelpContext = 1000;

    // The entries as they stand now.
    TRecordingParameters Parameters() const;
    // Shows these entries; without a background kind neither is checked.
    void SetParameters(const TRecordingParameters& parameters);

    // Checks the entries in order; the first fault is shown, its field gets
    // the focus and false is returned. Also usable without showing the dialog.
    bool Validate();

signals:
    void HelpRequested(int topic);

private:
    void BuildLayout();
    bool Fail(const QString& message, QWidget* focus);
    void BOpenClick();
    void BHelpClick();
    void CBDimensionChange(int index);
    void CBEDTDimensionChange(int index);
    void AVIFilenameEditEnter();
    void BitmapFilenameEditEnter();

    // Foreground
    TFilenameEdit* EyedatFilenameEdit;
    QComboBox* CBEDTDimension;
    QSpinBox* EDTEdWidth;  // with its up-down: 1..5000
    QSpinBox* EDTEdHeight; // with its up-down: 1..5000
    // Background (optional); "None" goes back to no background.
    QRadioButton* AVIVideoFileRadioButton;
    TFilenameEdit* AVIFilenameEdit;
    QRadioButton* BitmapRadioButton;
    TFilenameEdit* BitmapFilenameEdit;
    QRadioButton* NoBackgroundRadioButton;
    // Player dimension
    QComboBox* CBDimension;
    QSpinBox* JvIEdWidth;  // with its up-down: 1..2000
    QSpinBox* JvIEdHeight; // with its up-down: 1..2000
    QPushButton* BOpen;
    QPushButton* BCancel;
    QPushButton* BHelp;
};
