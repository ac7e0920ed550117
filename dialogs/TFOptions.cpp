/*
 * Builds one form row per entry of TEnvironmentSettings::Fields(), picking a color box, slider,
 * spin box or check box by the field's kind, and records each as a TControl whose Get and Set move
 * the value as an int. Settings reads every control into default settings, and SetSettings writes
 * every control from the settings given. Each time the program shows the dialog it keeps a copy of
 * the values then shown, and reject writes that copy back before closing, so only OK keeps edits.
 */
#include "dialogs/TFOptions.h"

#include "dialogs/TColorComboBox.h"
#include "dialogs/TDialogLook.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSlider* slider()
{
    auto* bar = new QSlider(Qt::Horizontal);
    // Both steps are 1, so arrow keys and Page Up or Down move the slider by one.
    bar->setSingleStep(1);
    bar->setPageStep(1);
    return bar;
}

QLabel* valueLabel()
{
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The row's caption stands on the left of the box.
QCheckBox* checkBox()
{
    auto* box = new QCheckBox;
    // A fixed size policy keeps the box at its own size instead of widening across the field
    // column.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* sliderWithLabel(QSlider* bar, QLabel* label)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    // No margins or spacing, so the value label sits right under its slider.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(label);
    return holder;
}

QHBoxLayout* spinBoxWithUnit(QSpinBox* box, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(new QLabel(unit));
    row->addStretch();
    return row;
}

QPushButton* button(const QString& caption, const QString& name)
{
    auto* pressed = new QPushButton(caption);
    // Object names let each button be found by name.
    pressed->setObjectName(name);
    return pressed;
}
} // namespace

TFOptions::TFOptions(QWidget* parent)
    : QDialog(parent), BClear(button(QStringLiteral("Clear"), QStringLiteral("BClear"))),
      BOK(button(QStringLiteral("&OK"), QStringLiteral("BOK"))),
      BCancel(button(QStringLiteral("&Cancel"), QStringLiteral("BCancel"))),
      BDefaults(button(QStringLiteral("&Defaults"), QStringLiteral("BDefaults"))),
      BHelp(button(QStringLiteral("&Help"), QStringLiteral("BHelp")))
{
    setWindowTitle(QStringLiteral("Environment Options"));
    BuildLayout();
    TDialogLook::Apply(*this, QSize(341, 440));

    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &TFOptions::reject);
    connect(BDefaults, &QPushButton::clicked, this, &TFOptions::BDefaultsClick);
    connect(BHelp, &QPushButton::clicked, this, &TFOptions::BHelpClick);
    connect(BClear, &QPushButton::clicked, this, &TFOptions::BClearClick);
    // Fills every control from default-constructed settings.
    BDefaultsClick();
    // A slider whose default equals the value it already had emits no valueChanged, so its label
    // would stay empty; this fills every label once.
    ShowSliderValues();
}

void TFOptions::BuildLayout()
{
    auto* form = new QFormLayout;
    for (const TEnvironmentSettings::TField& field : TEnvironmentSettings::Fields())
        AddRow(*form, field);
    auto* clear = new QHBoxLayout;
    clear->addWidget(BClear);
    clear->addStretch();
    form->addRow(QStringLiteral("MRUDs list"), clear);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    buttons->addWidget(BDefaults);
    buttons->addWidget(BHelp);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch();
    column->addLayout(buttons);
}

void TFOptions::AddRow(QFormLayout& form, const TEnvironmentSettings::TField& field)
{
    using TField = TEnvironmentSettings::TField;
    const QString label = QString::fromLatin1(field.Label);
    const QString unit = QString::fromLatin1(field.Unit);
    const QString name = QString::fromLatin1(field.Control);
    // Every kind fills Get and Set; ShowValue stays empty for all but sliders, which
    // ShowSliderValues checks before calling it.
    TControl control{&field, {}, {}, {}};
    switch (field.Kind) {
    case TField::Color: {
        auto* box = new TColorComboBox;
        box->setObjectName(name);
        // A color travels as an int cast of ColorValue.
        control.Get = [box] { return int(box->ColorValue()); };
        control.Set = [box](int value) { box->SetColorValue(value); };
        form.addRow(label, box);
        break;
    }
    case TField::Slider: {
        auto* bar = slider();
        bar->setObjectName(name);
        bar->setRange(field.Min, field.Max);
        auto* shown = valueLabel();
        shown->setObjectName(QString::fromLatin1(field.UnitLabel));
        control.Get = [bar] { return bar->value(); };
        control.Set = [bar](int value) { bar->setValue(value); };
        // The field's Unit text is the format: its %1 takes the slider's value.
        control.ShowValue = [bar, shown, unit] { shown->setText(unit.arg(bar->value())); };
        // The label follows every later change of the slider, whether made by the person or by
        // SetSettings.
        connect(bar, &QSlider::valueChanged, this, control.ShowValue);
        form.addRow(label, sliderWithLabel(bar, shown));
        break;
    }
    case TField::Number: {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(field.Min, field.Max);
        control.Get = [box] { return box->value(); };
        control.Set = [box](int value) { box->setValue(value); };
        form.addRow(label, spinBoxWithUnit(box, unit));
        break;
    }
    case TField::Flag: {
        auto* box = checkBox();
        box->setObjectName(name);
        // A flag reads as 1 when checked and 0 when not; any nonzero value checks the box.
        control.Get = [box] { return int(box->isChecked()); };
        control.Set = [box](int value) { box->setChecked(value != 0); };
        form.addRow(label, box);
        break;
    }
    }
    // Controls are kept in Fields() order, and Settings and SetSettings walk them in that order.
    FControls.push_back(std::move(control));
}

TEnvironmentSettings TFOptions::Settings() const
{
    // Starts from default settings and overwrites each field with its control's value.
    TEnvironmentSettings settings;
    for (const TControl& control : FControls)
        control.Field->Set(settings, control.Get());
    return settings;
}

void TFOptions::SetSettings(const TEnvironmentSettings& settings)
{
    for (const TControl& control : FControls)
        control.Set(control.Field->Get(settings));
}

void TFOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only a show made by the program takes a new copy.
    if (!event->spontaneous())
        FormShow();
}

void TFOptions::FormShow()
{
    // The copy is read from the controls, so it holds what the owner set before showing, already
    // clamped to the controls' ranges.
    FShown = Settings();
    ShowSliderValues();
}

void TFOptions::ShowSliderValues()
{
    for (const TControl& control : FControls) {
        if (control.ShowValue)
            control.ShowValue();
    }
}

void TFOptions::reject()
{
    // Restores the controls first, so a later Settings() call returns the values of the last
    // showing.
    SetSettings(FShown);
    QDialog::reject();
}

void TFOptions::BDefaultsClick()
{
    // Only the controls change; Cancel still brings back the values the dialog was shown with.
    SetSettings(TEnvironmentSettings());
}

void TFOptions::BHelpClick()
{
    emit HelpRequested(HelpContext);
}

void TFOptions::BClearClick()
{
    // Only emits the signal; no setting changes, so Cancel does not undo it.
    emit ClearMrudsRequested();
}
