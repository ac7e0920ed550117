/*
 * Builds the Open dialog, whose foreground, background and player-size controls are read into a
 * TRecordingParameters by Parameters and filled from one by SetParameters. Each dimension has a
 * preset combo box; when the person picks an entry, that preset's width and height are copied into
 * its two spin boxes. Pressing Enter in a background file field checks that background's radio
 * button. Open runs Validate, which stops at the first fault, shows it and focuses the field, and
 * the dialog is accepted only when every check passes; Help emits HelpRequested with the dialog's
 * context.
 */
#include "dialogs/TFOpen.h"

#include "dialogs/TDialogLook.h"
#include "dialogs/TFilenameEdit.h"
#include "menus/THelpSystem.h"
#include "menus/TUserDialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

namespace {
// One preset entry: the text shown in the combo box and the size written into the width and height
// spin boxes.
struct Preset
{
    const char* Text;
    int Width;
    int Height;
};

// Index 1 is the preset shown first, matching the 260 by 240 the Eyedat spin boxes start with.
constexpr std::array<Preset, 2> kEyedatPresets{{{"2600 x 2400", 2600, 2400}, {"260 x 240", 260, 240}}};
constexpr std::array<Preset, 5> kPlayerPresets{{
    {"640 x 480", 640, 480},
    {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},
    {"1280 x 1024", 1280, 1024},
    {"1600 x 1200", 1600, 1200},
}};

// Items are added in array order, so a combo index is also the array index that applyPreset reads.
template <size_t N> QComboBox* presetList(const std::array<Preset, N>& presets, int start)
{
    auto* list = new QComboBox;
    for (const Preset& preset : presets)
        list->addItem(QString::fromLatin1(preset.Text));
    list->setCurrentIndex(start);
    return list;
}

// An index outside 0..N-1, such as -1 for no item, leaves both spin boxes unchanged; with the two
// Eyedat presets, index 2 does nothing.
template <size_t N> void applyPreset(const std::array<Preset, N>& presets, int index, QSpinBox* width, QSpinBox* height)
{
    if (index < 0 || index >= static_cast<int>(N))
        return;
    width->setValue(presets[index].Width);
    height->setValue(presets[index].Height);
}

// A whole-number field joined to its up-down: the spin box is both.
QSpinBox* dimensionField(int maximum, int start)
{
    // The range starts at 1, so the spin box cannot hold zero; QSpinBox clamps any value set
    // outside 1..maximum to the nearest end.
    auto* field = new QSpinBox;
    field->setRange(1, maximum);
    field->setValue(start);
    field->setFixedWidth(64);
    return field;
}

// Lays out preset list, width, "x", height and "pixels" on one line, with a stretch keeping them
// at the left.
QHBoxLayout* dimensionRow(QComboBox* list, QSpinBox* width, QSpinBox* height)
{
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addSpacing(8);
    row->addWidget(width);
    row->addWidget(new QLabel(QStringLiteral("x")));
    row->addWidget(height);
    row->addWidget(new QLabel(QStringLiteral("pixels")));
    row->addStretch();
    return row;
}

bool blank(const QString& text)
{
    // Text made only of whitespace counts as blank.
    return text.trimmed().isEmpty();
}

bool dimensionValid(const QSpinBox* width, const QSpinBox* height)
{
    // hasAcceptableInput rejects text still being typed that is not a number in range, which
    // value() alone would not show.
    return width->hasAcceptableInput() && height->hasAcceptableInput() && width->value() > 0 && height->value() > 0;
}
} // namespace

// Every control is made in the initializer list so BuildLayout, Name and the connections below
// find them in place; each pair of spin boxes starts at the size of the preset its combo box
// starts on.
TFOpen::TFOpen(QWidget* parent)
    : QDialog(parent),
      EyedatFilenameEdit(new TFilenameEdit(TFilenameEdit::TDialogKind::Open, QStringLiteral("Select Eyedat File"),
                                           QStringLiteral("EYEDAT file (*.eyd)|*.eyd"))),
      CBEDTDimension(presetList(kEyedatPresets, 1)),
      EDTEdWidth(dimensionField(TRecordingParameters::MaxEyedatSide, 260)),
      EDTEdHeight(dimensionField(TRecordingParameters::MaxEyedatSide, 240)),
      AVIVideoFileRadioButton(new QRadioButton(QStringLiteral("AVI Video File"))),
      AVIFilenameEdit(new TFilenameEdit(TFilenameEdit::TDialogKind::Open, QStringLiteral("Select Avi File"),
                                        QStringLiteral("AVI Video Files (*.avi)|*.avi"))),
      BitmapRadioButton(new QRadioButton(QStringLiteral("Bitmap"))),
      BitmapFilenameEdit(
          new TFilenameEdit(TFilenameEdit::TDialogKind::Open, QStringLiteral("Select Avi File"),
                            QStringLiteral("Bitmap (*.bmp; *.gif; *.jpg; *.png)|*.bmp; *.gif; *.jpg; *.png;"))),
      NoBackgroundRadioButton(new QRadioButton(QStringLiteral("None"))),
      CBDimension(presetList(kPlayerPresets, 0)), JvIEdWidth(dimensionField(TRecordingParameters::MaxPlayerSide, 640)),
      JvIEdHeight(dimensionField(TRecordingParameters::MaxPlayerSide, 480)),
      BOpen(new QPushButton(QStringLiteral("&Open"))), BCancel(new QPushButton(QStringLiteral("&Cancel"))),
      BHelp(new QPushButton(QStringLiteral("&Help")))
{
    setWindowTitle(QStringLiteral("Open"));
    EyedatFilenameEdit->setToolTip(QStringLiteral("Select Eyedat file"));
    AVIFilenameEdit->setToolTip(QStringLiteral("Select AVI file"));
    BitmapFilenameEdit->setToolTip(QStringLiteral("Select AVI file"));
    // BuildLayout puts the controls into their group boxes and layouts, which reparents them under
    // this dialog.
    BuildLayout();
    // Object names match the member names so tests can find each control.
    TDialogLook::Name({
        {EyedatFilenameEdit, "EyedatFilenameEdit"},
        {CBEDTDimension, "CBEDTDimension"},
        {EDTEdWidth, "EDTEdWidth"},
        {EDTEdHeight, "EDTEdHeight"},
        {AVIVideoFileRadioButton, "AVIVideoFileRadioButton"},
        {AVIFilenameEdit, "AVIFilenameEdit"},
        {BitmapRadioButton, "BitmapRadioButton"},
        {BitmapFilenameEdit, "BitmapFilenameEdit"},
        {NoBackgroundRadioButton, "NoBackgroundRadioButton"},
        {CBDimension, "CBDimension"},
        {JvIEdWidth, "JvIEdWidth"},
        {JvIEdHeight, "JvIEdHeight"},
        {BOpen, "BOpen"},
        {BCancel, "BCancel"},
        {BHelp, "BHelp"},
    });
    TDialogLook::Apply(*this, QSize(463, 228));

    BOpen->setDefault(true);
    connect(BOpen, &QPushButton::clicked, this, &TFOpen::BOpenClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, &TFOpen::BHelpClick);
    // activated fires only on a person's choice, not on setCurrentIndex, so filling the lists
    // never overwrites the spin boxes.
    connect(CBDimension, &QComboBox::activated, this, &TFOpen::CBDimensionChange);
    connect(CBEDTDimension, &QComboBox::activated, this, &TFOpen::CBEDTDimensionChange);
    // The three radio buttons share one group box and are therefore exclusive, so starting on None
    // means no background.
    NoBackgroundRadioButton->setChecked(true);
    // Pressing Enter in a background file field selects that kind of background.
    AVIFilenameEdit->OnEnter = [this] { AVIFilenameEditEnter(); };
    BitmapFilenameEdit->OnEnter = [this] { BitmapFilenameEditEnter(); };
    THelpSystem::SetHelpContext(this, HelpContext);
}

void TFOpen::BuildLayout()
{
    auto* foreground = new QGroupBox(QStringLiteral(" Foreground "));
    auto* fore = new QGridLayout(foreground);
    fore->addWidget(new QLabel(QStringLiteral("Eyedat File")), 0, 0);
    fore->addWidget(EyedatFilenameEdit, 0, 1);
    fore->addWidget(new QLabel(QStringLiteral("Eyedat Dimension")), 1, 0);
    fore->addLayout(dimensionRow(CBEDTDimension, EDTEdWidth, EDTEdHeight), 1, 1);

    // All three radio buttons go into this box, which makes them one exclusive group.
    auto* background = new QGroupBox(QStringLiteral(" Background (optional) "));
    auto* back = new QGridLayout(background);
    back->addWidget(AVIVideoFileRadioButton, 0, 0);
    back->addWidget(AVIFilenameEdit, 0, 1);
    back->addWidget(BitmapRadioButton, 1, 0);
    back->addWidget(BitmapFilenameEdit, 1, 1);
    back->addWidget(NoBackgroundRadioButton, 2, 0);

    auto* player = new QHBoxLayout;
    player->addWidget(new QLabel(QStringLiteral("Player dimension")));
    player->addLayout(dimensionRow(CBDimension, JvIEdWidth, JvIEdHeight));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOpen);
    buttons->addWidget(BCancel);
    buttons->addWidget(BHelp);

    // Laid out top to bottom; the stretch keeps the buttons at the bottom when the dialog grows.
    auto* column = new QVBoxLayout(this);
    column->addWidget(foreground);
    column->addWidget(background);
    column->addLayout(player);
    column->addStretch();
    column->addLayout(buttons);
}

TRecordingParameters TFOpen::Parameters() const
{
    // Both file names are read whichever radio button is checked; VideoChosen and BitmapChosen
    // both false stand for no background.
    TRecordingParameters parameters;
    parameters.EyedatFilename = EyedatFilenameEdit->Text();
    parameters.VideoChosen = AVIVideoFileRadioButton->isChecked();
    parameters.AVIVideoFilename = AVIFilenameEdit->Text();
    parameters.BitmapChosen = BitmapRadioButton->isChecked();
    parameters.BitmapFilename = BitmapFilenameEdit->Text();
    parameters.EyedatSize = QSize(EDTEdWidth->value(), EDTEdHeight->value());
    parameters.PlayerSize = QSize(JvIEdWidth->value(), JvIEdHeight->value());
    return parameters;
}

void TFOpen::SetParameters(const TRecordingParameters& parameters)
{
    EyedatFilenameEdit->SetText(parameters.EyedatFilename);
    // None is checked first so that, when neither flag is set, no earlier AVI or Bitmap choice
    // stays checked; if both flags are set, Bitmap is checked last and wins.
    NoBackgroundRadioButton->setChecked(true);
    AVIVideoFileRadioButton->setChecked(parameters.VideoChosen);
    BitmapRadioButton->setChecked(parameters.BitmapChosen);
    AVIFilenameEdit->SetText(parameters.AVIVideoFilename);
    BitmapFilenameEdit->SetText(parameters.BitmapFilename);
    // Sizes out of range are clamped by the spin boxes; the preset combo boxes keep their entry
    // and may no longer match the sizes shown.
    EDTEdWidth->setValue(parameters.EyedatSize.width());
    EDTEdHeight->setValue(parameters.EyedatSize.height());
    JvIEdWidth->setValue(parameters.PlayerSize.width());
    JvIEdHeight->setValue(parameters.PlayerSize.height());
}

// Called only when the person picks a player preset; writes that preset's size into the player
// spin boxes.
void TFOpen::CBDimensionChange(int index)
{
    applyPreset(kPlayerPresets, index, JvIEdWidth, JvIEdHeight);
}

void TFOpen::CBEDTDimensionChange(int index)
{
    applyPreset(kEyedatPresets, index, EDTEdWidth, EDTEdHeight);
}

void TFOpen::AVIFilenameEditEnter()
{
    AVIVideoFileRadioButton->setChecked(true);
}

void TFOpen::BitmapFilenameEditEnter()
{
    BitmapRadioButton->setChecked(true);
}

// Always returns false, so a check can end with return Fail(...); a null focus leaves the focus
// where it is.
bool TFOpen::Fail(const QString& message, QWidget* focus)
{
    TUserDialogs::ShowInformation(message);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFOpen::Validate()
{
    // Checks run in the order the fields appear: Eyedat file, Eyedat size, the chosen background,
    // then player size. The Eyedat file is checked only for text, not for existence.
    if (blank(EyedatFilenameEdit->Text()))
        return Fail(QStringLiteral("The 'Eyedat file' field is mandatory."), EyedatFilenameEdit);
    // A dimension fault gives no focus target, since its message covers two spin boxes.
    if (!dimensionValid(EDTEdWidth, EDTEdHeight))
        return Fail(QStringLiteral("The 'Eyedat dimension' field has a format width x height, where width and "
                                   "height are integers over zero."),
                    nullptr);
    // For the checked background, the name must not be blank and must name an existing regular
    // file; a directory or a missing path fails with the name in the message.
    const auto checkBackground = [this](TFilenameEdit* edit, const QString& missing) {
        if (blank(edit->Text()))
            return Fail(missing, edit);
        if (!QFileInfo(edit->Text()).isFile())
            return Fail(QStringLiteral("File %1 does not exist.").arg(edit->Text()), edit);
        return true;
    };
    // A background that is not checked is skipped, so a bad name left in its field does not block
    // Open.
    if (AVIVideoFileRadioButton->isChecked() &&
        !checkBackground(AVIFilenameEdit, QStringLiteral("You have checked 'Avi video file', filename is required.")))
        return false;
    if (BitmapRadioButton->isChecked() &&
        !checkBackground(BitmapFilenameEdit, QStringLiteral("You have checked 'Bitmap', filename is required.")))
        return false;
    if (!dimensionValid(JvIEdWidth, JvIEdHeight))
        return Fail(QStringLiteral("The 'Player dimension' field has a format width x height, where width and "
                                   "height are integers over zero."),
                    nullptr);
    return true;
}

void TFOpen::BOpenClick()
{
    // On a failed check the dialog stays open with the fault shown.
    if (Validate())
        accept();
}

void TFOpen::BHelpClick()
{
    // The topic is HelpContext, the same context registered with THelpSystem in the constructor.
    emit HelpRequested(HelpContext);
}
