#pragma once

#include <memory>

class QMainWindow;
class TControlsPanel;
class TImage32;
class TPlaybackController;
class TPlayerActions;
class TScreenPanel;
class TStatusPanels;
class TTimeRuler;
class TTransportBar;
class TWindowModeSwitcher;

// The window's controls under its tool bar: the picture area, the ruler and the
// transport bar below it and the status panels, and what shows them in full
// screen or back. The window takes them as its own members, as it does its commands.
class TMainFormControls
{
public:
    TMainFormControls();
    TMainFormControls(const TMainFormControls&) = delete;
    TMainFormControls& operator=(const TMainFormControls&) = delete;
    ~TMainFormControls();

    void CreateControls(QMainWindow* window, const TPlayerActions& actions, TPlaybackController& playback);
    // Once the menus are built.
    void CreateWindowModeSwitcher(QMainWindow* window, const TPlayerActions& actions);

    TScreenPanel* ScreenPanel = nullptr;
    TImage32* Image32 = nullptr;
    TControlsPanel* ControlsPanel = nullptr;
    TTimeRuler* TimeRuler = nullptr;
    TTransportBar* JvToolBar1 = nullptr;
    TStatusPanels* StatusBar = nullptr;
    std::unique_ptr<TWindowModeSwitcher> FWindowMode;
};
