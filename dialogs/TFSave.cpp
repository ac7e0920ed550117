/*
 * Builds the Save dialog for exporting the recording as video: output file name, compressor,
 * quality, burned-in time and sample, and all frames or the selected range. Each showing by the
 * program fills the compressor list from the AVI writer once, matches the frame choice to the
 * playback's range mode, refreshes the quality value and may suggest a file name. Picking a
 * compressor configures the writer at once with the recording's player size. Save runs Validate
 * and accepts only when it passes, remembering the name for the next suggestion.
 */
#include "dialogs/TFSave.h"

#include "core/TExportOptions.h"
#include "core/TExportPlan.h"
#include "core/TPlaybackController.h"
#include "core/TSuggestedFileName.h"
#include "dialogs/TDialogLook.h"
#include "dialogs/TFilenameEdit.h"
#include "menus/TUserDialogs.h"
#include "video/TAviWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
constexpr auto& kQualities = TExportOptions::Qualities;
// The quality value used when the quality box has no current item.
constexpr int32_t kQualityWhenNoneChosen = 10000;
constexpr int kStartQuality = 2; // "High"
// A compressor's code is the first this many characters of its item's text.
constexpr int kFourCCLength = 4;
// Shown as the range button's tooltip when no range exists, and appended to the message when a
// range is chosen without one.
const QString HowToSelectARange =
    QStringLiteral("To select one, right-click the time ruler, choose Range select and drag the range's handles.");
} // namespace

TFSave::TFSave(TAviWriter& aviWriter, const TRecordingParameters& recording, const TPlaybackController& playback,
               QWidget* parent)
    : QDialog(parent),
      AVIFilenameEdit(new TFilenameEdit(TFilenameEdit::TDialogKind::Save, QStringLiteral("Enter AVI Filename"),
                                        QStringLiteral("Video Files (*.avi; *.mp4; *.mkv)|*.avi; *.mp4; *.mkv"))),
      CBCompression(new QComboBox), CBCompQuality(new QComboBox),
      CBTimecode(new QCheckBox(QStringLiteral("Burn in time and sample"))),
      RBAll(new QRadioButton(QStringLiteral("All"))),
      RBSelectedRange(new QRadioButton(QStringLiteral("Selected range"))),
      BSave(new QPushButton(QStringLiteral("&Save"))), BCancel(new QPushButton(QStringLiteral("&Cancel"))),
      BHelp(new QPushButton(QStringLiteral("&Help"))), FAviWriter(aviWriter), FRecording(recording), FPlayback(playback)
{
    setWindowTitle(QStringLiteral("Save"));
    AVIFilenameEdit->setToolTip(QStringLiteral("Enter AVI filename"));
    AVIFilenameEdit->SetDefaultExt(QStringLiteral(".avi"));
    // Items follow the order of Qualities, so a box index is also an index into that array.
    for (const TExportOptions::TQuality& quality : kQualities)
        CBCompQuality->addItem(QString::fromLatin1(quality.Name));
    // FCompressionQuality takes this choice only once FormShow calls CBCompQualityChange.
    CBCompQuality->setCurrentIndex(kStartQuality);
    BuildLayout();
    TDialogLook::Name({
        {AVIFilenameEdit, "AVIFilenameEdit"},
        {CBCompression, "CBCompression"},
        {CBCompQuality, "CBCompQuality"},
        {CBTimecode, "CBTimecode"},
        {RBAll, "RBAll"},
        {RBSelectedRange, "RBSelectedRange"},
        {BSave, "BSave"},
        {BCancel, "BCancel"},
        {BHelp, "BHelp"},
    });
    TDialogLook::Apply(*this, QSize(426, 148));

    BSave->setDefault(true);
    connect(BSave, &QPushButton::clicked, this, &TFSave::BSaveClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, &TFSave::BHelpClick);
    // activated fires only on a person's choice, so the reset to index 0 inside
    // CBCompressionChange does not call it again.
    connect(CBCompression, &QComboBox::activated, this, &TFSave::CBCompressionChange);
    connect(CBCompQuality, &QComboBox::activated, this, &TFSave::CBCompQualityChange);
}

void TFSave::BuildLayout()
{
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("AVI file")));
    file->addWidget(AVIFilenameEdit, 1);

    auto* options = new QGroupBox(QStringLiteral(" Options "));
    auto* optionsGrid = new QGridLayout(options);
    optionsGrid->addWidget(new QLabel(QStringLiteral("Compression")), 0, 0);
    optionsGrid->addWidget(CBCompression, 0, 1);
    optionsGrid->addWidget(new QLabel(QStringLiteral("Comp. quality")), 1, 0);
    optionsGrid->addWidget(CBCompQuality, 1, 1);
    optionsGrid->addWidget(CBTimecode, 2, 0, 1, 2);
    optionsGrid->setColumnStretch(1, 1);

    auto* frames = new QGroupBox(QStringLiteral(" Frames "));
    auto* framesColumn = new QVBoxLayout(frames);
    framesColumn->addWidget(RBAll);
    framesColumn->addWidget(RBSelectedRange);

    auto* groups = new QHBoxLayout;
    groups->addWidget(options, 1);
    groups->addWidget(frames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BSave);
    buttons->addWidget(BCancel);
    buttons->addWidget(BHelp);

    auto* column = new QVBoxLayout(this);
    column->addLayout(file);
    column->addLayout(groups);
    column->addLayout(buttons);
}

QString TFSave::getAVIFilename() const
{
    return AVIFilenameEdit->Text();
}

bool TFSave::SelectedRangeChosen() const
{
    return RBSelectedRange->isChecked();
}

bool TFSave::TimecodeChosen() const
{
    return CBTimecode->isChecked();
}

void TFSave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFSave::FormShow()
{
    // The list is filled only while empty, so later showings keep the person's compressor choice;
    // the first entry is selected without calling SetCompression.
    if (CBCompression->count() == 0) {
        QStringList compressors;
        FAviWriter.GetCompressorList(compressors);
        CBCompression->addItems(compressors);
        CBCompression->setCurrentIndex(0);
    }
    (FPlayback.RangeMode() ? RBSelectedRange : RBAll)->setChecked(true);
    RBSelectedRange->setToolTip(FPlayback.RangeMode() ? QString() : HowToSelectARange);
    // Sets FCompressionQuality from the current item, so it holds a value even if the person never
    // touches the box.
    CBCompQualityChange();
    SuggestFileName();
}

// Leaves the field alone when the recording has no Eyedat name; a field left blank is refilled
// even for the same recording.
void TFSave::SuggestFileName()
{
    // What was typed for this recording stays; another recording gets its own name.
    if (FRecording.EyedatFilename.isEmpty() ||
        (FSuggestedFor == FRecording.EyedatFilename && !getAVIFilename().trimmed().isEmpty()))
        return;
    FSuggestedFor = FRecording.EyedatFilename;
    // The suggestion is built from the recording's Eyedat name and the name last saved.
    AVIFilenameEdit->SetText(TSuggestedFileName::For(FRecording.EyedatFilename, FLastSaved));
}

void TFSave::CBCompressionChange()
{
    const int index = CBCompression->currentIndex();
    // Index 0, or -1 for an empty list, gives an empty code, so the first entry stands for no
    // compressor; otherwise an item "ABCD rest" gives the code "ABCD".
    const TFourCC code = index <= 0 ? TFourCC() : CBCompression->currentText().left(kFourCCLength);
    try {
        // The writer gets the recording's player size along with the code.
        FAviWriter.SetCompression(code, FRecording.PlayerSize.width(), FRecording.PlayerSize.height());
    } catch (const std::exception& error) {
        TUserDialogs::ShowError(error);
        // The writer is left with no compressor: show that, so an export is
        // not taken for a compressed one.
        CBCompression->setCurrentIndex(0);
    }
}

void TFSave::CBCompQualityChange()
{
    const int index = CBCompQuality->currentIndex();
    // Index 2, for example, takes kQualities[2].Value; the box holds exactly the Qualities
    // entries, so at() stays in range.
    FCompressionQuality = index < 0 ? kQualityWhenNoneChosen : kQualities.at(static_cast<size_t>(index)).Value;
}

bool TFSave::Fail(const QString& message, QWidget* focus)
{
    // Always returns false; a null focus leaves the focus unchanged.
    TUserDialogs::ShowInformation(message);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFSave::Validate()
{
    // Checks run in order: file name, compressor, range, then the container; the first fault ends
    // the check.
    if (getAVIFilename().trimmed().isEmpty())
        return Fail(QStringLiteral("The 'Avi file' field is mandatory."), AVIFilenameEdit);
    // The compressor text is blank when the writer offered no compressors or the current entry has
    // empty text.
    if (CBCompression->currentText().trimmed().isEmpty())
        return Fail(QStringLiteral("The 'compression' field is mandatory."), CBCompression);
    // The range button can be checked while playback has no range, so this stops an export of a
    // range that does not exist.
    if (SelectedRangeChosen() && !FPlayback.RangeMode())
        return Fail(QStringLiteral("A range is not selected. ") + HowToSelectARange, nullptr);
    try {
        // The container is checked against the output name TExportPlan derives from the typed one;
        // a runtime_error is shown with the focus on the compression box, and other exceptions are
        // not caught here.
        FAviWriter.CheckContainer(TExportPlan::OutputFileName(getAVIFilename()));
    } catch (const std::runtime_error& error) {
        return Fail(QString::fromStdString(error.what()), CBCompression);
    }
    return true;
}

void TFSave::BSaveClick()
{
    if (!Validate())
        return;
    // Recorded only after a passing check, so the next suggestion builds on a name that was
    // accepted.
    FLastSaved = getAVIFilename();
    accept();
}

void TFSave::BHelpClick()
{
    // The topic is this dialog's HelpContext.
    emit HelpRequested(HelpContext);
}
