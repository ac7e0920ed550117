/*
 * Gives tests direct access to the main window's widgets, actions, dialogs, timer and playback
 * controller, taken from TMainForm's own members and from its toolbar and status bar. The
 * constructor copies each pointer, or binds a reference, once. Probe(form) builds a new probe at
 * every call. A probe is therefore only good for the window it was made from, and it dangles once
 * Start() replaces that window. The four query methods reach parts the fields do not hold, and
 * read them through the form at each call.
 */
#pragma once

#include "player/TAoiCommand.h"
#include "player/TCalibrationCommand.h"
#include "player/TControlsPanel.h"
#include "player/TMainForm.h"
#include "player/TPleaseWaitPanel.h"
#include "player/TSaveAsRunner.h"
#include "player/TStatusPanels.h"
#include "player/TTransportBar.h"

#include <span>

// The main window's controls, dialogs and timers, as tests and benchmarks press
// and read them.
struct TMainFormProbe
{
    // Copies each pointer when the probe is made; if the form later points a member at another
    // object, this probe keeps showing the old one.
    explicit TMainFormProbe(TMainForm& form)
        : Form(form), Timer(form.Timer.get()), FOptions(form.FOptions), FOpen(form.FOpen), FSave(form.FSave),
          Image32(form.Image32), ControlsPanel(form.ControlsPanel), TimeRuler(form.TimeRuler),
          ToolButton1(form.JvToolBar1->ToolButton1), ToolButton4(form.JvToolBar1->ToolButton4),
          ToolButton5(form.JvToolBar1->ToolButton5), ToolButton8(form.JvToolBar1->ToolButton8),
          PPleaseWait(form.PPleaseWait), StatusPanels(form.StatusBar->StatusPanels), MIFullscreen(form.MIFullscreen),
          MIResolution(form.MIResolution), RangeSelectMenuItem(form.RangeSelectMenuItem),
          FileOpenAction(form.FileOpenAction), FileOpenGroupAction(form.FileOpenGroupAction),
          FileSaveAsAction(form.FileSaveAsAction),
          FileCloseAction(form.FileCloseAction), FileExitAction(form.FileExitAction),
          ToolsCalibrateEyedatAction(form.ToolsCalibrateEyedatAction),
          ToolsEnvironentOptionsAction(form.ToolsEnvironentOptionsAction), HelpTopicsAction(form.HelpTopicsAction),
          HelpAboutAction(form.HelpAboutAction), PlayAction(form.PlayAction), StartAction(form.StartAction),
          RewindAction(form.RewindAction), ForwardAction(form.ForwardAction), EndAction(form.EndAction),
          FullscreenAction(form.FullscreenAction), SpeedComboBox(form.JvToolBar1->SpeedComboBox),
          SpeedActions(form.SpeedActions), SlowerAction(form.SlowerAction), FasterAction(form.FasterAction),
          SpeedRoot(form.FSpeedRoot), ToolsShowFixationsAction(form.ToolsShowFixationsAction), Playback(form.FPlayback)
    {
    }

    const TCalibrationMode& CalibrationMode() const { return Form.FCalibration->Mode(); }
    // The timer that repeats a held Rewind or Forward button.
    bool ButtonTimerExists() const { return Form.JvToolBar1->Repeating(); }
    const TSaveAsRunner& SaveAs() const { return *Form.FSaveAs; }
    TAoiCommand& Aois() const { return *Form.FAois; }

    TMainForm& Form;
    TThreadedTimer* Timer;
    TFOptions* FOptions;
    TFOpen* FOpen;
    TFSave* FSave;
    TImage32* Image32;
    QWidget* ControlsPanel;
    TTimeRuler* TimeRuler;
    // Tests treat ToolButton1 as Play, ToolButton4 as Rewind, ToolButton5 as Forward and
    // ToolButton8 as Fullscreen, going by the tips and effects they check.
    QToolButton* ToolButton1;
    QToolButton* ToolButton4;
    QToolButton* ToolButton5;
    QToolButton* ToolButton8;
    QFrame* PPleaseWait;
    // Tests read index 0 as the frame, 1 as the time and speed, 2 as the pointer's picture pixel,
    // and 3 as hints and finished-export messages.
    std::span<QLabel* const, 4> StatusPanels;
    QAction* MIFullscreen;
    QMenu* MIResolution;
    QAction* RangeSelectMenuItem;
    QAction* FileOpenAction;
    QAction* FileOpenGroupAction;
    QAction* FileSaveAsAction;
    QAction* FileCloseAction;
    QAction* FileExitAction;
    QAction* ToolsCalibrateEyedatAction;
    QAction* ToolsEnvironentOptionsAction;
    QAction* HelpTopicsAction;
    QAction* HelpAboutAction;
    QAction* PlayAction;
    QAction* StartAction;
    QAction* RewindAction;
    QAction* ForwardAction;
    QAction* EndAction;
    QAction* FullscreenAction;
    QComboBox* SpeedComboBox;
    // Sized by TScaledClock::Speeds; the speed test expects the checked action's text to match the
    // speed list's current text.
    std::span<QAction* const, TScaledClock::Speeds.size()> SpeedActions;
    QAction* SlowerAction;
    QAction* FasterAction;
    QMenu* SpeedRoot;
    QAction* ToolsShowFixationsAction;
    // The controller tests use to seek, set ranges, video offsets and speed directly, without the
    // widgets.
    TPlaybackController& Playback;
};

// A new probe at each call, so every call sees the form's members as they are at that moment.
inline TMainFormProbe Probe(TMainForm& form)
{
    return TMainFormProbe(form);
}
