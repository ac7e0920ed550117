#pragma once

#include "core/TRecordingParameters.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TAviWriter;
class TFilenameEdit;
class TPlaybackController;

// The Save dialog of the export: the video file to write, the compressor (set
// on the writer as soon as it is picked), the quality, whether the time is
// burned in and whether all frames or only the selected range are written.
// Values stay between showings. Controls are named as their fields, for tests.
class TFSave : public QDialog
{
    Q_OBJECT
public:
    // The writer, the open recording (player size) and its playback (range)
    // belong to the main window and outlive this dialog.
    TFSave(TAviWriter& aviWriter, const TRecordingParameters& recording, const TPlaybackController& playback,
           QWidget* parent = nullptr);

    static constexpr int HelpContext = 1001;

    QString getAVIFilename() const;
    bool SelectedRangeChosen() const;
    bool TimecodeChosen() const;
    // 0..10000, from the quality list.
    int32_t GetCompressionQuality() const { return FCompressionQuality; }

signals:
    void HelpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    bool Fail(const QString& message, QWidget* focus);
    void FormShow();
    void SuggestFileName();
    void CBCompressionChange();
    void CBCompQualityChange();
    // Checks the entries in order; the first fault is shown, its field gets
    // the focus and false is returned.
    bool Validate();
    void BSaveClick();
    void BHelpClick();

    TFilenameEdit* AVIFilenameEdit;
    QComboBox* CBCompression; // empty until first shown
    QComboBox* CBCompQuality;
    QCheckBox* CBTimecode;
    QRadioButton* RBAll;
    QRadioButton* RBSelectedRange;
    QPushButton* BSave;
    QPushButton* BCancel;
    QPushButton* BHelp;

    TAviWriter& FAviWriter;
    const TRecordingParameters& FRecording;
    const TPlaybackController& FPlayback;
    int32_t FCompressionQuality = 10000;
    QString FSuggestedFor; // the recording the file name was suggested for
    QString FLastSaved;    // its folder and kind are suggested next
};
