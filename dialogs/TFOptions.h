#pragma once

#include "core/TEnvironmentSettings.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class TColorComboBox;

// "Environment Options": edits a copy of the drawing and export settings, which
// its owner hands in before showing it and takes back on OK. Cancel, Esc and the
// title bar's close button bring back the values the dialog was opened with.
class TFOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TFOptions(QWidget* parent = nullptr);

    static constexpr int HelpContext = 1002;

    TColorComboBox* JvCCBBackgroundColor;
    TColorComboBox* JvCCBLineColor;
    QSlider* TBLineWidth;
    QLabel* LPixels1;
    QSlider* TBDrawLength;
    QLabel* LSeconds;
    QCheckBox* CBDrawAll;
    TColorComboBox* JvCCBPupilColor;
    TColorComboBox* JvCCBPupilBackground;
    TColorComboBox* JvCCBCurrentPointColor;
    QSlider* TBCurrentPointSize;
    QLabel* LPixels2;
    QCheckBox* CBStrechBitmap;
    QSpinBox* JvIEdFrameRate;  // with its up-down
    QSpinBox* JvIEdDispersion; // the fixation limits
    QSpinBox* JvIEdMinDuration;
    QPushButton* BClear;
    QPushButton* BOK;
    QPushButton* BCancel;
    QPushButton* BDefaults;
    QPushButton* BHelp;

    // The settings the controls show. Numbers are clamped to their control's range.
    TEnvironmentSettings Settings() const;
    void SetSettings(const TEnvironmentSettings& settings);

    void FormShow();
    void TBLineWidthChange();
    void TBDrawLengthChange();
    void TBCurrentPointSizeChange();
    void BDefaultsClick();
    void BHelpClick();
    void BClearClick();

    // Closing without OK restores the values from the last showing.
    void reject() override;

signals:
    // The Clear button asks for the recently used directories to be forgotten.
    void ClearMrudsRequested();
    void HelpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BindControls();

    // One control per setting, in the order of TEnvironmentSettings::Fields().
    struct TBinding
    {
        std::function<int()> Get;
        std::function<void(int)> Set;
    };
    static TBinding Bind(TColorComboBox* control);
    // A slider or a spin box, its range taken from the setting's.
    template <typename TNumberControl>
    static TBinding Bind(TNumberControl* control, const TEnvironmentSettings::TField& field)
    {
        control->setRange(field.Min, field.Max);
        return {[control] { return control->value(); }, [control](int value) { control->setValue(value); }};
    }
    static TBinding Bind(QCheckBox* control);
    std::vector<TBinding> FBindings;
    // The same for TEnvironmentSettings::FixationFields().
    std::vector<TBinding> FFixationBindings;

    // The settings shown when the dialog was opened.
    TEnvironmentSettings FShown;
};
