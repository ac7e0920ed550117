#pragma once

#include "core/TPlaybackController.h"
#include "core/TRecordingSession.h"
#include "menus/TBCImageList.h"
#include "menus/THelpSystem.h"
#include "player/TMainFormControls.h"
#include "player/TPlayerActions.h"
#include "player/TPlayerSettings.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <memory>

class TAoiCommand;
class TAviWriter;
class TCalibrationCommand;
class TFAbout;
class TFOpen;
class TFOptions;
class TFSave;
class TGroupCommand;
class THeatMapCommand;
class TMrudMenu;
class TPleaseWaitPanel;
class TPlayerKeys;
class TRecordingPicture;
class TSaveAsRunner;
class TThreadedTimer;
struct TCommandLineOptions;

// The player's main window: opens one recording at a time and shows it as its
// playback controller goes, composing each frame over the chosen background
// (TRecordingPicture), or a group of them (TGroupCommand). Its commands,
// controls and settings are its own members (TPlayerActions,
// TMainFormControls, TPlayerSettings); their handlers are here.
class TMainForm : public QMainWindow, private TPlayerActions, private TMainFormControls, private TPlayerSettings
{
    Q_OBJECT
public:
    // The settings file is "Vistrel.ini" in `settingsDirectory`, or beside the
    // executable when it is empty.
    explicit TMainForm(const QString& settingsDirectory = QString(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // The screen the window is sized against; a person-facing seam for tests.
    std::function<QSize()> ScreenSize;

    // The open recording, its files and sizes as they were when it was opened.
    const TRecordingSession& Session() const { return FSession; }
    const TPlaybackController& Playback() const { return FPlayback; }
    bool RecordingOpen() const { return FPlayback.Loaded(); }
    // The drawing and export settings in force, their file and the recent directories.
    using TPlayerSettings::Mruds;
    using TPlayerSettings::Settings;
    using TPlayerSettings::SettingsPath;
    QMenu* MRUDSubRoot() const { return FMRUDSubRoot; }

public slots:
    // Start-up and settings.
    void FormActivate();
    void AddMRUD(const QString& directory);
    void MRUDActionExecute(QAction* sender);
    void ClearMruds();
    void ToolsEnvironentOptionsActionExecute();
    bool MoveCalibration(int key);

    // Opening and closing.
    void FileOpenActionExecute();
    // Fills the Open dialog from the command line and opens as its OK would.
    void OpenFromCommandLine(const TCommandLineOptions& options);
    void FileCloseActionExecute();
    void FileOpenGroupActionExecute();
    void SetPlayerSize(int Width, int Height);

    // Playback.
    void TimerTimer();
    void PlayActionExecute();
    void StartActionExecute();
    void EndActionExecute();
    void Image32MouseMove(int x, int y);

    // Time ruler events.
    void TimeRulerChange();
    void TimeRulerAviMove();
    void TimeRulerAviChange();
    void RangeSelectMenuItemClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests reach the controls through it, as a person would through the screen.
    friend struct TMainFormProbe;

    void ConnectHandlers();
    void CreatePleaseWait();
    void CreateDialogs();
    void SetRecordingControls(bool on);
    void OpenRecording();
    // The steps opening a recording and a group share: the caption, the recent
    // directory, the window's size and the picture, at `shown`'s player size.
    void StartOpening(const TRecordingParameters& shown);
    void LoadEyedat();
    void ShowOpened(const TPlaybackController::TTimeline& timeline, const TRecordingParameters& shown);
    void CloseRecording();
    void OpenGroup();
    // Composes the time shown again, when anything is open, outside the
    // playback timer, showing what fails.
    void Redraw();
    void PlayStateChanged(bool running);
    void UpdateStatusBar(int index, int time);
    void UpdateCaption(const QString& state);
    void UpdatePlayAction(const QString& state);
    void FullscreenActionExecute();
    void ToolsCalibrateEyedatActionExecute();
    void FileSaveAsActionExecute();
    void HelpTopicsActionExecute();
    void HelpAboutActionExecute();

    TRecordingSession FSession;
    TPlaybackController FPlayback;

    // Owned components.
    std::unique_ptr<TThreadedTimer> Timer;
    std::unique_ptr<TAviWriter> AviWriter;
    THelpSystem HelpSystem;
    TBCImageList ImageList;

    // The dialogs, created once with the window.
    TFOptions* FOptions = nullptr;
    TFOpen* FOpen = nullptr;
    TFAbout* FAbout = nullptr;
    TFSave* FSave = nullptr;
    std::unique_ptr<THeatMapCommand> FHeatMap;
    std::unique_ptr<TGroupCommand> FGroup;

    TPleaseWaitPanel* PPleaseWait = nullptr; // with LPleaseWait and ProgressBar
    std::unique_ptr<TSaveAsRunner> FSaveAs;

    std::unique_ptr<QImage> FTmpBmp;
    std::unique_ptr<TPlayerKeys> FKeys;
    std::unique_ptr<TCalibrationCommand> FCalibration;
    TAoiCommand* FAois = nullptr; // owned by the window
    std::unique_ptr<TRecordingPicture> FPicture;
    std::unique_ptr<TMrudMenu> FMrudMenu;
    bool FActivated = false;
};
