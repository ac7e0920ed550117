#pragma once

#include "core/TEnvironmentSettings.h"

#include <QDialog>
#include <functional>
#include <vector>

class QFormLayout;
class QPushButton;

// "Environment Options": edits a copy of the drawing and export settings, which
// its owner hands in before showing it and takes back on OK. Cancel, Esc and the
// title bar's close button bring back the values the dialog was opened with.
// It has one row for each of TEnvironmentSettings::Fields(), its control named
// as the field says.
class TFOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TFOptions(QWidget* parent = nullptr);

    static constexpr int HelpContext = 1002;

    // The settings the controls show. Numbers are clamped to their control's range.
    TEnvironmentSettings Settings() const;
    void SetSettings(const TEnvironmentSettings& settings);

    void FormShow();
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
    void AddRow(QFormLayout& form, const TEnvironmentSettings::TField& field);
    void ShowSliderValues();

    // The control of one setting.
    struct TControl
    {
        const TEnvironmentSettings::TField* Field;
        std::function<int()> Get;
        std::function<void(int)> Set;
        std::function<void()> ShowValue; // a slider's label
    };
    std::vector<TControl> FControls;

    QPushButton* BClear;
    QPushButton* BOK;
    QPushButton* BCancel;
    QPushButton* BDefaults;
    QPushButton* BHelp;

    // The settings shown when the dialog was opened.
    TEnvironmentSettings FShown;
};
