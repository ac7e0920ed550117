/*
 * Creates the window's QActions and the tool bar, menu bar and popup menus that offer them.
 * CreateActions must run first: it keeps the window and image list every later step uses and fills
 * the pointers that the tool bar, BuildMainMenu and CreatePopupMenus add. SetCommandsForExport
 * needs the MRUD submenu from BuildMainMenu, and SetRecordingCommands needs the resolution submenu
 * from CreatePopupMenus. Some commands get real shortcuts, held by the window too; others only
 * name a key that the window handles itself.
 */
#include "player/TPlayerActions.h"

#include "core/TPlaybackController.h"
#include "menus/TBCImageList.h"
#include "menus/TBCPopupMenu.h"
#include "menus/TMenuManager.h"
#include "player/TWindowMode.h"
#include "resources/TCommandImages.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QToolBar>

namespace {
// Keys the window itself answers to (TPlayerKeys); they are named, not bound.
const QString PlayKey = QStringLiteral("Space");

// A tool tip names the command's key, as every desktop program does.
QString HintWithKey(const QString& hint, const QString& key)
{
    // Appends the key in brackets, so "Open" with "Ctrl+O" gives "Open (Ctrl+O)"; with no key the
    // hint comes back unchanged.
    return key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key);
}
} // namespace

// Defined here, where TMenuManager is a complete type, so that the unique_ptr can delete it.
TPlayerActions::~TPlayerActions() = default;

// Parents each action to the window, which deletes it; needs FWindow and FImages, which
// CreateActions sets before its first call.
QAction* TPlayerActions::MakeAction(const QString& caption, const QString& hint, int image, bool enabled)
{
    auto* action = new QAction(caption, FWindow);
    // With no hint, the tool tip is the caption without its mnemonic marks and ellipsis, so
    // "&Open..." gives "Open"; the status tip stays the hint, which is empty in that case.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")) : hint);
    action->setStatusTip(hint);
    FImages->Assign(action, image);
    action->setEnabled(enabled);
    return action;
}

void TPlayerActions::CreateActions(QMainWindow* window, TBCImageList& images, TPlaybackController& playback)
{
    // Set before any MakeAction call, since each action is parented to FWindow and gets its image
    // through FImages.
    FWindow = window;
    FImages = &images;
    using Images = TCommandImages;
    FileOpenAction = MakeAction("&Open...", {}, Images::ciOpen, true);
    FileOpenGroupAction = MakeAction("Open &Group...", "Play a study's list over one scene video", -1, true);
    FileSaveAsAction = MakeAction("&Save As...", {}, Images::ciSaveAs, false);
    FileCloseAction = MakeAction("&Close", {}, Images::ciClose, false);
    FileMRUDsAction = MakeAction("MRUDs", {}, -1, true);
    FileExitAction = MakeAction("&Exit", {}, Images::ciExit, true);
    // TPlayerKeys reads its checked state to keep the stepping keys from moving in time.
    ToolsCalibrateEyedatAction = MakeAction("&Calibrate Eyedat", {}, Images::ciCalibrate, false);
    ToolsCalibrateEyedatAction->setCheckable(true);
    ToolsEnvironentOptionsAction = MakeAction("&Environment Options...", {}, Images::ciEnvironmentOptions, true);
    ToolsShowFixationsAction = MakeAction("Show &Fixations", {}, -1, true);
    ToolsShowFixationsAction->setCheckable(true);
    ToolsHeatMapAction = MakeAction("&Heat Map...", {}, -1, false);
    HelpTopicsAction = MakeAction("&Help Topics...", {}, Images::ciHelpTopics, true);
    HelpAboutAction = MakeAction("&About Vistrel...", {}, Images::ciAbout, true);
    PlayAction = MakeAction("&Play", "Play/Pause", Images::ciPlay, false);
    StartAction = MakeAction("&Start", "Start", Images::ciStart, false);
    RewindAction = MakeAction("&Rewind", "Rewind", Images::ciRewind, false);
    ForwardAction = MakeAction("&Forward", "Forward", Images::ciForward, false);
    EndAction = MakeAction("&End", "End", Images::ciEnd, false);
    FullscreenAction = MakeAction("&Fullscreen", "Fullscreen", Images::ciFullscreen, false);
    FullscreenAction->setCheckable(true);
    // AssignKeys comes last, so it adds key names to the tool tips that MakeAction has already
    // set.
    CreateSpeedActions(playback);
    AssignKeys();
}

void TPlayerActions::AssignKeys()
{
    Bind(FileOpenAction, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    // Both keys work; only Ctrl+S is named in the tool tip.
    Bind(FileSaveAsAction, {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    Bind(FileCloseAction, {QKeySequence(Qt::CTRL | Qt::Key_W)});
    Bind(FileExitAction, {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    Bind(HelpTopicsAction, {QKeySequence(Qt::Key_F1)});
    Bind(FullscreenAction, {QKeySequence(Qt::Key_F11)});
    // No shortcut is bound here: TPlayerKeys catches Space, Home, comma, period and End and
    // triggers Play or moves playback itself.
    NameWindowKey(PlayAction, PlayKey);
    NameWindowKey(StartAction, QStringLiteral("Home"));
    NameWindowKey(RewindAction, QStringLiteral(","));
    NameWindowKey(ForwardAction, QStringLiteral("."));
    NameWindowKey(EndAction, QStringLiteral("End"));
}

void TPlayerActions::Bind(QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    // The window holds the command too, so its keys work while the menus and
    // tool bars are hidden in full screen.
    FWindow->addAction(action);
    // Reads keys.front(), so each call must pass at least one key; the key is written in the
    // platform's native text.
    action->setToolTip(HintWithKey(action->toolTip(), keys.front().toString(QKeySequence::NativeText)));
}

void TPlayerActions::NameWindowKey(QAction* action, const QString& key)
{
    // Text after a tab shows at the right of a menu item, as a bound shortcut would, so "&Play"
    // becomes "&Play\tSpace".
    action->setText(action->text() + QLatin1Char('\t') + key);
    action->setToolTip(HintWithKey(action->toolTip(), key));
}

void TPlayerActions::CreateSpeedActions(TPlaybackController& playback)
{
    // A QActionGroup is exclusive by default, so checking one speed unchecks the rest.
    auto* group = new QActionGroup(FWindow);
    for (int i = 0; i < int(SpeedActions.size()); ++i) {
        // One item per entry of TScaledClock::Speeds; the index is captured by value, so each item
        // sets its own speed.
        QAction* action = group->addAction(TScaledClock::SpeedText(i));
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, &playback, [&playback, i] { playback.SetSpeedIndex(i); });
        SpeedActions[size_t(i)] = action;
    }
    SpeedActions[TScaledClock::NormalSpeed]->setChecked(true);
    // Whatever changes the speed (these items, Slower, Faster or the keys), the controller reports
    // the new index and that item is checked, so the index must lie within SpeedActions.
    QObject::connect(&playback, &TPlaybackController::SpeedChanged, FWindow,
                     [this](int index) { SpeedActions[size_t(index)]->setChecked(true); });
    // The keys are the window's own, so the captions only name them.
    SlowerAction = MakeAction("&Slower\t[", "Slower", -1, true);
    QObject::connect(SlowerAction, &QAction::triggered, &playback, [&playback] { playback.ChangeSpeed(-1); });
    FasterAction = MakeAction("&Faster\t]", "Faster", -1, true);
    QObject::connect(FasterAction, &QAction::triggered, &playback, [&playback] { playback.ChangeSpeed(1); });
}

void TPlayerActions::CreateActionToolBar(QMainWindow* window)
{
    ActionToolBar = new QToolBar(QStringLiteral("ActionToolBar"), window);
    ActionToolBar->setMovable(false);
    ActionToolBar->setFixedHeight(26);
    ActionToolBar->setIconSize(QSize(16, 16));
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A null entry stands for a separator, so the bar reads Open | Save As, Close | Calibrate,
    // Options | Help.
    for (QAction* action : std::initializer_list<QAction*>{FileOpenAction, nullptr, FileSaveAsAction, FileCloseAction,
                                                           nullptr, ToolsCalibrateEyedatAction,
                                                           ToolsEnvironentOptionsAction, nullptr, HelpTopicsAction}) {
        if (action)
            ActionToolBar->addAction(action);
        else
            ActionToolBar->addSeparator();
    }
    window->addToolBar(Qt::TopToolBarArea, ActionToolBar);
}

void TPlayerActions::BuildMainMenu(QMainWindow* window)
{
    FMenuManager = std::make_unique<TMenuManager>(window);
    FMenuManager->SetImageList(FImages);
    TMenuManager& m = *FMenuManager;
    FFileRoot = m.AddRootItem(nullptr, 0, QStringLiteral("&File"), true);
    m.AddMenuItem(FFileRoot, 0, FileOpenAction);
    m.AddSeparatorItem(FFileRoot, 1);
    m.AddMenuItem(FFileRoot, 2, FileSaveAsAction);
    m.AddMenuItem(FFileRoot, 3, FileCloseAction);
    m.AddSeparatorItem(FFileRoot, 4);
    // Kept so that SetCommandsForExport can disable the whole recent-directories submenu.
    FMRUDSubRoot = m.AddRootItem(FFileRoot, 5, QStringLiteral("&MRUDs"), true);
    m.AddSeparatorItem(FFileRoot, 6);
    m.AddMenuItem(FFileRoot, 7, FileExitAction);
    // Added after the rest of the File menu, with index 1, the same index the first separator was
    // given.
    m.AddMenuItem(FFileRoot, 1, FileOpenGroupAction);
    FToolsRoot = m.AddRootItem(nullptr, 1, QStringLiteral("&Tools"), true);
    m.AddMenuItem(FToolsRoot, 0, ToolsCalibrateEyedatAction);
    m.AddMenuItem(FToolsRoot, 1, ToolsEnvironentOptionsAction);
    m.AddMenuItem(FToolsRoot, 2, ToolsShowFixationsAction);
    m.AddMenuItem(FToolsRoot, 3, ToolsHeatMapAction);
    // Runs only after FToolsRoot and its four items exist, because its separator and submenu go
    // under that root.
    BuildSpeedMenu();
    FHelpRoot = m.AddRootItem(nullptr, 2, QStringLiteral("&Help"), true);
    m.AddMenuItem(FHelpRoot, 0, HelpTopicsAction);
    m.AddSeparatorItem(FHelpRoot, 1);
    m.AddMenuItem(FHelpRoot, 2, HelpAboutAction);
}

void TPlayerActions::BuildSpeedMenu()
{
    TMenuManager& m = *FMenuManager;
    m.AddSeparatorItem(FToolsRoot, -1);
    FSpeedRoot = m.AddRootItem(FToolsRoot, -1, QStringLiteral("Playback &Speed"), true);
    // Items follow the order of SpeedActions, then a separator and Slower and Faster.
    for (QAction* action : SpeedActions)
        m.AddMenuItem(FSpeedRoot, -1, action);
    m.AddSeparatorItem(FSpeedRoot, -1);
    m.AddMenuItem(FSpeedRoot, -1, SlowerAction);
    m.AddMenuItem(FSpeedRoot, -1, FasterAction);
}

void TPlayerActions::CreatePopupMenus(QWidget* picture, QWidget* ruler,
                                      const std::function<void(int)>& resolutionChosen)
{
    PopupMenu = new TBCPopupMenu(FWindow);
    PopupMenu->addAction(PlayAction);
    PopupMenu->addSeparator();
    PopupMenu->addAction(StartAction);
    PopupMenu->addAction(EndAction);
    PopupMenu->addSeparator();
    // Its own item, so that its caption can tell what the command does next.
    MIFullscreen = PopupMenu->addAction(FullscreenAction->icon(), FullscreenAction->text());
    // Shown beside the caption; the window's binding does the work.
    MIFullscreen->setShortcut(FullscreenAction->shortcut());
    // Bound only to the item's own widget, so F11 on FullscreenAction stays the one live binding
    // in the window and Qt sees no ambiguous pair.
    MIFullscreen->setShortcutContext(Qt::WidgetShortcut);
    MIFullscreen->setShortcutVisibleInContextMenu(true);
    // Forwarding to trigger() toggles FullscreenAction's checked state and runs its handler, as if
    // it had been chosen itself.
    QObject::connect(MIFullscreen, &QAction::triggered, FullscreenAction, &QAction::trigger);
    // changed fires on enabling among other changes; the copy follows it, so it is disabled
    // whenever the real command is.
    QObject::connect(FullscreenAction, &QAction::changed, MIFullscreen,
                     [this] { MIFullscreen->setEnabled(FullscreenAction->isEnabled()); });
    PopupMenu->addSeparator();
    MIResolution = PopupMenu->addMenu(QStringLiteral("&Resolution"));
    // Each item's tag is its index in TWindowMode::Resolutions(); resolutionChosen is copied into
    // each lambda, so it outlives the caller's reference.
    for (int tag = 0; tag < int(TWindowMode::Resolutions().size()); ++tag) {
        QAction* item = MIResolution->addAction(QString::fromLatin1(TWindowMode::Resolutions()[size_t(tag)].Caption));
        QObject::connect(item, &QAction::triggered, picture, [resolutionChosen, tag] { resolutionChosen(tag); });
    }
    // With a custom policy the widget emits customContextMenuRequested with a point in its own
    // coordinates, and mapToGlobal turns that into the screen position Popup needs.
    picture->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(picture, &QWidget::customContextMenuRequested, PopupMenu,
                     [this, picture](const QPoint& pos) { PopupMenu->Popup(picture->mapToGlobal(pos)); });

    TimeRulerPopupMenu = new TBCPopupMenu(FWindow);
    RangeSelectMenuItem = TimeRulerPopupMenu->addAction(QStringLiteral("&Range select"));
    RangeSelectMenuItem->setCheckable(true);
    ruler->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ruler, &QWidget::customContextMenuRequested, TimeRulerPopupMenu,
                     [this, ruler](const QPoint& pos) { TimeRulerPopupMenu->Popup(ruler->mapToGlobal(pos)); });
}

void TPlayerActions::SetRecordingCommands(bool on)
{
    // Requires CreatePopupMenus to have run, as MIResolution comes from it.
    for (QAction* action :
         {FileSaveAsAction, FileCloseAction, ToolsCalibrateEyedatAction, PlayAction, StartAction, RewindAction,
          ForwardAction, EndAction, FullscreenAction, ToolsEnvironentOptionsAction, ToolsHeatMapAction})
        action->setEnabled(on);
    MIResolution->setEnabled(on);
}

void TPlayerActions::SetCommandsForExport(bool running)
{
    for (QAction* action :
         {FileOpenAction, FileOpenGroupAction, FileCloseAction, FileSaveAsAction, ToolsCalibrateEyedatAction})
        action->setEnabled(!running);
    FMRUDSubRoot->setEnabled(!running);
}

void TPlayerActions::ShowPlayCommand(bool paused)
{
    // Paused means the button's next command is Play, so hint and image name Play; while playing
    // they name Pause.
    const QString hint = paused ? QStringLiteral("Play") : QStringLiteral("Pause");
    PlayAction->setToolTip(HintWithKey(hint, PlayKey));
    PlayAction->setStatusTip(hint);
    // Rewrites the whole caption, so it has to add back the tab and Space that NameWindowKey put
    // there.
    PlayAction->setText((paused ? QStringLiteral("&Play\t") : QStringLiteral("&Pause\t")) + PlayKey);
    FImages->Assign(PlayAction, paused ? TCommandImages::ciPlay : TCommandImages::ciPause);
}
