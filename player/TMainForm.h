#pragma once

#include "core/TFrameComposer.h"
#include "core/TMrudList.h"
#include "core/TRecordingSession.h"
#include "core/TScaledClock.h"
#include "menus/TBCImageList.h"
#include "menus/THelpSystem.h"
#include "player/TCalibrationMode.h"
#include "timeline/TCustomTimeRuler.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TAviWriter;
class TBCPopupMenu;
class TFAbout;
class TFOpen;
class TFOptions;
class TFSave;
class THeatMapCommand;
class TImage32;
class TMenuManager;
class TPleaseWaitPanel;
class TSaveAsRunner;
class TThreadedTimer;
class TTimeRuler;
class TWindowModeSwitcher;
struct TCommandLineOptions;

// The player's main window: opens one recording at a time, composes its frames
// over the chosen background and plays them in real time on the time ruler.
class TMainForm : public QMainWindow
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
    bool RecordingOpen() const;
    // The drawing and export settings in force.
    const TEnvironmentSettings& Settings() const { return FSettings; }
    QString SettingsPath() const { return FSettingsPath; }
    const TMrudList& Mruds() const { return FMruds; }
    QMenu* MRUDSubRoot() const { return FMRUDSubRoot; }
    // The time the clock shows now.
    int ClockTime() const;

    static const QString PausedState;
    static const QString RunningState;

public slots:
    // Start-up and settings.
    void FormActivate();
    void AddMRUD(const QString& directory);
    void MRUDActionExecute(QAction* sender);
    void ClearMruds();
    void ToolsEnvironentOptionsActionExecute();
    void ToolsShowFixationsActionExecute();
    bool MoveCalibration(int key);

    // Opening and closing.
    void FileOpenActionExecute();
    // Fills the Open dialog from the command line and opens as its OK would.
    void OpenFromCommandLine(const TCommandLineOptions& options);
    void FileCloseActionExecute();
    void SetPlayerSize(int Width, int Height);

    // Playback.
    void TimerTimer();
    void PlayActionExecute();
    void StartActionExecute();
    void EndActionExecute();
    void ToolButton4MouseDown();
    void ToolButton4MouseUp();
    void ToolButton5MouseDown();
    void ToolButton5MouseUp();
    void ButtonTimerTimer();
    void Image32MouseMove(int x, int y);

    // Time ruler events.
    void TimeRulerChange();
    void TimeRulerAviMove();
    void TimeRulerAviChange();
    void TimeRulerRangeChange();
    void RangeSelectMenuItemClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests reach the controls through it, as a person would through the screen.
    friend struct TMainFormProbe;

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

    // Controls.
    QToolBar* ActionToolBar = nullptr;
    QFrame* ScreenPanel = nullptr;
    TImage32* Image32 = nullptr;
    QWidget* ControlsPanel = nullptr;
    TTimeRuler* TimeRuler = nullptr;
    QToolBar* JvToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr; // Play
    QToolButton* ToolButton3 = nullptr; // Start
    QToolButton* ToolButton4 = nullptr; // Rewind
    QToolButton* ToolButton5 = nullptr; // Forward
    QToolButton* ToolButton6 = nullptr; // End
    QComboBox* SpeedComboBox = nullptr;
    QToolButton* ToolButton8 = nullptr; // Fullscreen
    TImage32* DiameterImage32 = nullptr;
    TPleaseWaitPanel* PPleaseWait = nullptr; // with LPleaseWait and ProgressBar
    QLabel* StatusPanels[4] = {};
    TBCPopupMenu* PopupMenu = nullptr;
    QAction* MIFullscreen = nullptr;
    QMenu* MIResolution = nullptr;
    TBCPopupMenu* TimeRulerPopupMenu = nullptr;
    QAction* RangeSelectMenuItem = nullptr;

    // Commands.
    QAction* FileOpenAction = nullptr;
    QAction* FileSaveAsAction = nullptr;
    QAction* FileCloseAction = nullptr;
    QAction* FileMRUDsAction = nullptr;
    QAction* FileExitAction = nullptr;
    QAction* ToolsCalibrateEyedatAction = nullptr;
    QAction* ToolsEnvironentOptionsAction = nullptr;
    QAction* ToolsShowFixationsAction = nullptr; // the scan path, in the player and Save As
    QAction* ToolsHeatMapAction = nullptr;
    QAction* HelpTopicsAction = nullptr;
    QAction* HelpAboutAction = nullptr;
    QAction* PlayAction = nullptr;
    QAction* StartAction = nullptr;
    QAction* RewindAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* EndAction = nullptr;
    QAction* FullscreenAction = nullptr;
    std::array<QAction*, TScaledClock::Speeds.size()> SpeedActions = {};
    QAction* SlowerAction = nullptr;
    QAction* FasterAction = nullptr;

    void LoadSettings();
    void SaveSettings();
    QAction* CreateMRUDAction(const QString& directory);
    void SetRecordingControls(bool on);
    void CloseRecording();
    void LoadEyedat();
    void OpenBackground();
    void SetupTimeRuler();
    void ShowPleaseWait(const QString& text);
    QImage CreatePlayerBitmap32() const;
    TCompositionInput CompositionInput() const;
    void DrawBackground(QImage& picture, int frame);
    void DrawEyedat(QImage& picture, int index, bool drawPupil);
    // The running timer's own clock, in real time.
    int TimerReading() const;
    void PauseClock();
    void SetSpeed(int index);
    void ChangeSpeed(int steps);
    // Goes to `time` whether playing or paused.
    void SeekTo(int time);
    void StepSamples(int steps);
    int StartTime() const;
    int EndTime() const;
    void StartButtonTimer();
    void StopButtonTimer();
    void UpdateStatusBar(int index, int time);
    void UpdateCaption(const QString& state);
    void UpdatePlayAction(const QString& state);
    QAction* MakeAction(const QString& caption, const QString& hint, int image, bool enabled,
                        void (TMainForm::*handler)());
    void CreateActions();
    void CreateSpeedActions();
    QComboBox* CreateSpeedComboBox();
    void BuildSpeedMenu();
    void CreateControls();
    QWidget* CreateControlsPanel();
    void CreateStatusBar();
    void CreatePleaseWait();
    void CreatePopupMenus();
    void CreateDialogs();
    void BuildMainMenu();
    void RebuildMRUDMenu();
    bool AppMessage(QKeyEvent* event);
    bool PlaybackKey(int key);
    // Runs a redraw outside the playback timer, showing what fails.
    void Redraw();
    void ShowDiameterImage();
    void OpenRecording();
    void SetScreenSizeClick(int tag);
    void FullscreenActionExecute();
    void ToolsCalibrateEyedatActionExecute();
    void FileSaveAsActionExecute();
    void SetCommandsForExport(bool running);
    void SetupCalibrationMode();
    void ComposeCalibration(QImage& picture);
    void HelpTopicsActionExecute();
    void HelpAboutActionExecute();
    void ToolsHeatMapActionExecute();

    std::unique_ptr<QImage> FTmpBmp;
    TBtnDown FBtnDown = bdNone;
    std::unique_ptr<TThreadedTimer> FTimer;
    QMenu* FFileRoot = nullptr;
    QMenu* FToolsRoot = nullptr;
    QMenu* FHelpRoot = nullptr;
    QMenu* FMRUDSubRoot = nullptr;
    QMenu* FSpeedRoot = nullptr;
    std::unique_ptr<TMenuManager> FMenuManager;
    std::unique_ptr<TWindowModeSwitcher> FWindowMode;
    TCalibrationMode FCalibrationMode;
    TScaledClock FClock;              // while playing
    std::unique_ptr<TSaveAsRunner> FSaveAs;

    TRecordingSession FSession;
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    TMrudList FMruds;
    TFrameComposer FComposer;
    QImage FDiameterBmp;
    bool FActivated = false;
};
