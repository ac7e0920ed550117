#pragma once

#include "core/TScaledClock.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class TBCImageList;
class TBCPopupMenu;
class TMenuManager;
class TPlaybackController;

// The window's commands, with their captions, hints and images, and the menu
// bar, tool bar and popup menus that offer them. The window takes them as its
// own members, as forms take their generated controls, and wires each command
// to its handler; the speed commands ask the playback directly.
class TPlayerActions
{
public:
    TPlayerActions() = default;
    TPlayerActions(const TPlayerActions&) = delete;
    TPlayerActions& operator=(const TPlayerActions&) = delete;
    ~TPlayerActions();

    // The commands, owned by `window`, with the images of `images`.
    void CreateActions(QMainWindow* window, TBCImageList& images, TPlaybackController& playback);
    void CreateActionToolBar(QMainWindow* window);
    void BuildMainMenu(QMainWindow* window);
    // The picture's popup menu (its resolutions reported by number) and the ruler's.
    void CreatePopupMenus(QWidget* picture, QWidget* ruler, const std::function<void(int)>& resolutionChosen);
    // The commands that need a recording.
    void SetRecordingCommands(bool on);
    // Commands that would change the recording or its calibration under a
    // running export, or start a second one, wait for it to end.
    void SetCommandsForExport(bool running);
    // Caption, hint and image of Play: the command the button runs next.
    void ShowPlayCommand(bool paused);

    QAction* FileOpenAction = nullptr;
    QAction* FileOpenGroupAction = nullptr;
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
    QAction* RewindAction = nullptr;  // works through its button's press and release
    QAction* ForwardAction = nullptr; // likewise
    QAction* EndAction = nullptr;
    QAction* FullscreenAction = nullptr;
    std::array<QAction*, TScaledClock::Speeds.size()> SpeedActions = {};
    QAction* SlowerAction = nullptr;
    QAction* FasterAction = nullptr;

    QToolBar* ActionToolBar = nullptr;
    TBCPopupMenu* PopupMenu = nullptr;
    QAction* MIFullscreen = nullptr;
    QMenu* MIResolution = nullptr;
    TBCPopupMenu* TimeRulerPopupMenu = nullptr;
    QAction* RangeSelectMenuItem = nullptr;

    std::unique_ptr<TMenuManager> FMenuManager;
    QMenu* FFileRoot = nullptr;
    QMenu* FToolsRoot = nullptr;
    QMenu* FHelpRoot = nullptr;
    QMenu* FMRUDSubRoot = nullptr;
    QMenu* FSpeedRoot = nullptr;

private:
    void AssignKeys();
    // Binds the keys and names the first in the tool tip; menus show it themselves.
    void Bind(QAction* action, const QList<QKeySequence>& keys);
    // Names a key of the window's own in the caption and the tool tip.
    void NameWindowKey(QAction* action, const QString& key);
    QAction* MakeAction(const QString& caption, const QString& hint, int image, bool enabled);
    void CreateSpeedActions(TPlaybackController& playback);
    void BuildSpeedMenu();

    QMainWindow* FWindow = nullptr;
    TBCImageList* FImages = nullptr;
};
