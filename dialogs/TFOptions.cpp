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
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* sliderWithLabel(QSlider* bar, QLabel* label)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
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

template <typename TBindings, typename TFields>
void ReadControls(const TBindings& bindings, const TFields& fields, TEnvironmentSettings& settings)
{
    for (std::size_t i = 0; i < bindings.size(); ++i)
        fields[i].Set(settings, bindings[i].Get());
}

template <typename TBindings, typename TFields>
void ShowValues(const TBindings& bindings, const TFields& fields, const TEnvironmentSettings& settings)
{
    for (std::size_t i = 0; i < bindings.size(); ++i)
        bindings[i].Set(fields[i].Get(settings));
}
} // namespace

TFOptions::TFOptions(QWidget* parent)
    : QDialog(parent), JvCCBBackgroundColor(new TColorComboBox), JvCCBLineColor(new TColorComboBox),
      TBLineWidth(slider()), LPixels1(valueLabel()), TBDrawLength(slider()), LSeconds(valueLabel()),
      CBDrawAll(checkBox()), JvCCBPupilColor(new TColorComboBox), JvCCBPupilBackground(new TColorComboBox),
      JvCCBCurrentPointColor(new TColorComboBox), TBCurrentPointSize(slider()), LPixels2(valueLabel()),
      CBStrechBitmap(checkBox()), JvIEdFrameRate(new QSpinBox), JvIEdDispersion(new QSpinBox),
      JvIEdMinDuration(new QSpinBox), BClear(new QPushButton(QStringLiteral("Clear"))),
      BOK(new QPushButton(QStringLiteral("&OK"))), BCancel(new QPushButton(QStringLiteral("&Cancel"))),
      BDefaults(new QPushButton(QStringLiteral("&Defaults"))), BHelp(new QPushButton(QStringLiteral("&Help")))
{
    setWindowTitle(QStringLiteral("Environment Options"));
    BindControls();
    BuildLayout();
    TDialogLook::Apply(*this, QSize(341, 440));

    connect(TBLineWidth, &QSlider::valueChanged, this, &TFOptions::TBLineWidthChange);
    connect(TBDrawLength, &QSlider::valueChanged, this, &TFOptions::TBDrawLengthChange);
    connect(TBCurrentPointSize, &QSlider::valueChanged, this, &TFOptions::TBCurrentPointSizeChange);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &TFOptions::reject);
    connect(BDefaults, &QPushButton::clicked, this, &TFOptions::BDefaultsClick);
    connect(BHelp, &QPushButton::clicked, this, &TFOptions::BHelpClick);
    connect(BClear, &QPushButton::clicked, this, &TFOptions::BClearClick);
    BDefaultsClick();
    TBLineWidthChange();
    TBDrawLengthChange();
    TBCurrentPointSizeChange();
}

void TFOptions::BuildLayout()
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Image background"), JvCCBBackgroundColor);
    form->addRow(QStringLiteral("Eyedat line color"), JvCCBLineColor);
    form->addRow(QStringLiteral("Eyedat line width"), sliderWithLabel(TBLineWidth, LPixels1));
    form->addRow(QStringLiteral("Eyedat draw length"), sliderWithLabel(TBDrawLength, LSeconds));
    form->addRow(QStringLiteral("Eyedat draw all"), CBDrawAll);
    form->addRow(QStringLiteral("Eyedat pupil color"), JvCCBPupilColor);
    form->addRow(QStringLiteral("Eyedat pupil background"), JvCCBPupilBackground);
    form->addRow(QStringLiteral("Eyedat current point color"), JvCCBCurrentPointColor);
    form->addRow(QStringLiteral("Eyedat current point size"), sliderWithLabel(TBCurrentPointSize, LPixels2));
    form->addRow(QStringLiteral("Strech background image"), CBStrechBitmap);
    form->addRow(QStringLiteral("Frame rate"), spinBoxWithUnit(JvIEdFrameRate, QStringLiteral("frames per second")));
    form->addRow(QStringLiteral("Fixation dispersion"),
                 spinBoxWithUnit(JvIEdDispersion, QStringLiteral("eye data units")));
    form->addRow(QStringLiteral("Fixation minimum"), spinBoxWithUnit(JvIEdMinDuration, QStringLiteral("ms")));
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

TFOptions::TBinding TFOptions::Bind(TColorComboBox* control)
{
    return {[control] { return int(control->ColorValue()); }, [control](int value) { control->SetColorValue(value); }};
}

TFOptions::TBinding TFOptions::Bind(QCheckBox* control)
{
    return {[control] { return int(control->isChecked()); }, [control](int value) { control->setChecked(value != 0); }};
}

void TFOptions::BindControls()
{
    using S = TEnvironmentSettings;
    FBindings = {Bind(JvCCBBackgroundColor),
                 Bind(JvCCBLineColor),
                 Bind(TBLineWidth, S::FieldOf(&S::LineWidth)),
                 Bind(TBDrawLength, S::FieldOf(&S::DrawLength)),
                 Bind(CBDrawAll),
                 Bind(JvCCBPupilColor),
                 Bind(JvCCBPupilBackground),
                 Bind(JvCCBCurrentPointColor),
                 Bind(TBCurrentPointSize, S::FieldOf(&S::CurrentPointSize)),
                 Bind(CBStrechBitmap),
                 Bind(JvIEdFrameRate, S::FieldOf(&S::FrameRate))};
    Q_ASSERT(FBindings.size() == S::Fields().size());
    FFixationBindings = {Bind(JvIEdDispersion, S::FieldOf(&S::FixationDispersion)),
                         Bind(JvIEdMinDuration, S::FieldOf(&S::FixationMinDuration))};
    Q_ASSERT(FFixationBindings.size() == S::FixationFields().size());
}

TEnvironmentSettings TFOptions::Settings() const
{
    TEnvironmentSettings settings;
    ReadControls(FBindings, TEnvironmentSettings::Fields(), settings);
    ReadControls(FFixationBindings, TEnvironmentSettings::FixationFields(), settings);
    return settings;
}

void TFOptions::SetSettings(const TEnvironmentSettings& settings)
{
    ShowValues(FBindings, TEnvironmentSettings::Fields(), settings);
    ShowValues(FFixationBindings, TEnvironmentSettings::FixationFields(), settings);
}

void TFOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFOptions::FormShow()
{
    FShown = Settings();
    TBLineWidthChange();
    TBDrawLengthChange();
    TBCurrentPointSizeChange();
}

void TFOptions::reject()
{
    SetSettings(FShown);
    QDialog::reject();
}

void TFOptions::TBLineWidthChange()
{
    LPixels1->setText(QStringLiteral("%1 pixel(s)").arg(TBLineWidth->value()));
}

void TFOptions::TBDrawLengthChange()
{
    LSeconds->setText(QStringLiteral("%1 second(s)").arg(TBDrawLength->value()));
}

void TFOptions::TBCurrentPointSizeChange()
{
    LPixels2->setText(QStringLiteral("%1 pixel(s)").arg(TBCurrentPointSize->value()));
}

void TFOptions::BDefaultsClick()
{
    SetSettings(TEnvironmentSettings());
}

void TFOptions::BHelpClick()
{
    emit HelpRequested(HelpContext);
}

void TFOptions::BClearClick()
{
    emit ClearMrudsRequested();
}
