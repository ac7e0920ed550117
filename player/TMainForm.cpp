#include "player/TMainForm.h"

#include "core/TCalibrationRules.h"
#include "core/TExportJob.h"
#include "core/TPlaybackClock.h"
#include "core/TSettingsFile.h"
#include "core/TTimeText.h"
#include "dialogs/TFOpen.h"
#include "dialogs/TFOptions.h"
#include "dialogs/TFSave.h"
#include "dialogs/TFilenameEdit.h"
#include "eyedata/TEyedatContainer.h"
#include "menus/TBCPopupMenu.h"
#include "menus/TFAbout.h"
#include "menus/TMenuManager.h"
#include "menus/TUserDialogs.h"
#include "player/TCommandLineOptions.h"
#include "player/THeatMapCommand.h"
#include "player/TImage32.h"
#include "player/TPleaseWaitPanel.h"
#include "player/TSaveAsRunner.h"
#include "player/TWindowMode.h"
#include "player/TWindowModeSwitcher.h"
#include "resources/TCommandImages.h"
#include "resources/TProgramIcon.h"
#include "timeline/TThreadedTimer.h"
#include "timeline/TTickCount.h"
#include "timeline/TTimeRuler.h"
#include "video/TAviReader.h"
#include "video/TAviWriter.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

const QString TMainForm::PausedState = QStringLiteral("  [Paused]");
const QString TMainForm::RunningState = QStringLiteral("  [Running]");

namespace {
const QString ProgramCaption = QStringLiteral("Vistrel");
constexpr int PlayImage = TCommandImages::ciPlay;
constexpr int PauseImage = TCommandImages::ciPause;
constexpr int StatusPanelWidths[4] = {120, 160, 80, 80};

QString FileNameOnly(const QString& path)
{
    return QFileInfo(path).fileName();
}
} // namespace

TMainForm::TMainForm(const QString& settingsDirectory, QWidget* parent)
    : QMainWindow(parent), Timer(std::make_unique<TThreadedTimer>()), AviWriter(std::make_unique<TAviWriter>()),
      FSettingsPath(settingsDirectory.isEmpty() ? TSettingsFile::DefaultPath()
                                                : TSettingsFile::PathIn(settingsDirectory))
{
    setWindowTitle(ProgramCaption);
    setWindowIcon(TProgramIcon::Icon());
    ScreenSize = [this] { return screen()->size(); };

    // FormCreate
    HelpSystem.SetHelpfile(THelpSystem::DefaultHelpfile());
    HelpSystem.SetActive(true);
    ImageList.AddImages(TCommandImages::Images());
    CreateActions();
    CreateSpeedActions();
    CreateControls();
    CreatePopupMenus();
    // Installed on the application only: it sees the Rewind and Forward buttons'
    // presses there too, and a second filter on them would step twice per press.
    qApp->installEventFilter(this);
    BuildMainMenu();

    Timer->SetInterval(20);
    Timer->SetPositionFromStart(0);
    connect(Timer.get(), &TThreadedTimer::Timer, this, &TMainForm::TimerTimer);

    resize(644, 620);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    CreateDialogs();
    SetupCalibrationMode();
    SetRecordingControls(false);
    // Options are available at start-up, but no longer once a recording has been closed.
    ToolsEnvironentOptionsAction->setEnabled(true);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    StopButtonTimer();
    Timer->SetEnabled(false);
}

// ---------------------------------------------------------------- building

QAction* TMainForm::MakeAction(const QString& caption, const QString& hint, int image, bool enabled,
                               void (TMainForm::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")) : hint);
    action->setStatusTip(hint);
    ImageList.Assign(action, image);
    action->setEnabled(enabled);
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void TMainForm::CreateActions()
{
    FileOpenAction = MakeAction("&Open...", {}, TCommandImages::ciOpen, true, &TMainForm::FileOpenActionExecute);
    FileSaveAsAction =
        MakeAction("&Save As...", {}, TCommandImages::ciSaveAs, false, &TMainForm::FileSaveAsActionExecute);
    FileCloseAction = MakeAction("&Close", {}, TCommandImages::ciClose, false, &TMainForm::FileCloseActionExecute);
    FileMRUDsAction = MakeAction("MRUDs", {}, -1, true, nullptr);
    FileExitAction = MakeAction("&Exit", {}, TCommandImages::ciExit, true, nullptr);
    connect(FileExitAction, &QAction::triggered, this, &QWidget::close);
    ToolsCalibrateEyedatAction = MakeAction("&Calibrate Eyedat", {}, TCommandImages::ciCalibrate, false,
                                            &TMainForm::ToolsCalibrateEyedatActionExecute);
    ToolsCalibrateEyedatAction->setCheckable(true);
    ToolsEnvironentOptionsAction = MakeAction("&Environment Options...", {}, TCommandImages::ciEnvironmentOptions, true,
                                              &TMainForm::ToolsEnvironentOptionsActionExecute);
    ToolsShowFixationsAction = MakeAction("Show &Fixations", {}, -1, true, &TMainForm::ToolsShowFixationsActionExecute);
    ToolsShowFixationsAction->setCheckable(true);
    ToolsHeatMapAction = MakeAction("&Heat Map...", {}, -1, false, &TMainForm::ToolsHeatMapActionExecute);
    HelpTopicsAction =
        MakeAction("&Help Topics...", {}, TCommandImages::ciHelpTopics, true, &TMainForm::HelpTopicsActionExecute);
    HelpAboutAction =
        MakeAction("&About Vistrel...", {}, TCommandImages::ciAbout, true, &TMainForm::HelpAboutActionExecute);
    PlayAction = MakeAction("&Play", "Play/Pause", PlayImage, false, &TMainForm::PlayActionExecute);
    StartAction = MakeAction("&Start", "Start", TCommandImages::ciStart, false, &TMainForm::StartActionExecute);
    // Rewind and Forward work through their buttons' press and release.
    RewindAction = MakeAction("&Rewind", "Rewind", TCommandImages::ciRewind, false, nullptr);
    ForwardAction = MakeAction("&Forward", "Forward", TCommandImages::ciForward, false, nullptr);
    EndAction = MakeAction("&End", "End", TCommandImages::ciEnd, false, &TMainForm::EndActionExecute);
    FullscreenAction = MakeAction("&Fullscreen", "Fullscreen", TCommandImages::ciFullscreen, false,
                                  &TMainForm::FullscreenActionExecute);
    FullscreenAction->setCheckable(true);
}

void TMainForm::CreateSpeedActions()
{
    auto* group = new QActionGroup(this);
    for (int i = 0; i < int(SpeedActions.size()); ++i) {
        QAction* action = group->addAction(TScaledClock::SpeedText(i));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { SetSpeed(i); });
        SpeedActions[size_t(i)] = action;
    }
    SpeedActions[TScaledClock::NormalSpeed]->setChecked(true);
    // The keys are the window's own, so the captions only name them.
    SlowerAction = MakeAction("&Slower\t[", "Slower", -1, true, nullptr);
    connect(SlowerAction, &QAction::triggered, this, [this] { ChangeSpeed(-1); });
    FasterAction = MakeAction("&Faster\t]", "Faster", -1, true, nullptr);
    connect(FasterAction, &QAction::triggered, this, [this] { ChangeSpeed(1); });
}

void TMainForm::CreateControls()
{
    ActionToolBar = new QToolBar(QStringLiteral("ActionToolBar"), this);
    ActionToolBar->setMovable(false);
    ActionToolBar->setFixedHeight(26);
    ActionToolBar->setIconSize(QSize(16, 16));
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionToolBar->addAction(FileOpenAction);
    ActionToolBar->addSeparator();
    ActionToolBar->addAction(FileSaveAsAction);
    ActionToolBar->addAction(FileCloseAction);
    ActionToolBar->addSeparator();
    ActionToolBar->addAction(ToolsCalibrateEyedatAction);
    ActionToolBar->addAction(ToolsEnvironentOptionsAction);
    ActionToolBar->addSeparator();
    ActionToolBar->addAction(HelpTopicsAction);
    addToolBar(Qt::TopToolBarArea, ActionToolBar);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ScreenPanel = new QFrame(central);
    ScreenPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    ScreenPanel->setLineWidth(1);
    ScreenPanel->setAutoFillBackground(true);
    QPalette grey = ScreenPanel->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    ScreenPanel->setPalette(grey);
    auto* screenLayout = new QVBoxLayout(ScreenPanel);
    screenLayout->setContentsMargins(1, 1, 1, 1);
    Image32 = new TImage32(ScreenPanel);
    Image32->setMinimumSize(1, 1);
    Image32->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image32->OnMouseMove = [this](int x, int y) { Image32MouseMove(x, y); };
    Image32->setContextMenuPolicy(Qt::CustomContextMenu);
    screenLayout->addWidget(Image32);
    layout->addWidget(ScreenPanel, 1);

    ControlsPanel = CreateControlsPanel();
    layout->addWidget(ControlsPanel);
    setCentralWidget(central);
    CreateStatusBar();
    CreatePleaseWait();
}

QWidget* TMainForm::CreateControlsPanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedHeight(86);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    TimeRuler = new TTimeRuler(panel);
    TimeRuler->setFixedHeight(61);
    TimeRuler->setEnabled(false);
    TimeRuler->SetScrollChangeButtons(250);
    TimeRuler->SetScrollChangeKeyDown(0);
    TimeRuler->SetShowCurrentArrow(true);
    QFont rulerFont = TimeRuler->font();
    rulerFont.setPixelSize(11);
    TimeRuler->setFont(rulerFont);
    connect(TimeRuler, &TTimeRuler::Change, this, &TMainForm::TimeRulerChange);
    connect(TimeRuler, &TTimeRuler::AviMove, this, &TMainForm::TimeRulerAviMove);
    connect(TimeRuler, &TTimeRuler::AviChange, this, &TMainForm::TimeRulerAviChange);
    connect(TimeRuler, &TTimeRuler::RangeChange, this, &TMainForm::TimeRulerRangeChange);
    layout->addWidget(TimeRuler);

    JvToolBar1 = new QToolBar(panel);
    JvToolBar1->setFixedHeight(23);
    JvToolBar1->setIconSize(QSize(16, 16));
    auto button = [this](QAction* action) {
        JvToolBar1->addAction(action);
        auto* b = qobject_cast<QToolButton*>(JvToolBar1->widgetForAction(action));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ToolButton1 = button(PlayAction);
    JvToolBar1->addSeparator();
    ToolButton3 = button(StartAction);
    ToolButton4 = button(RewindAction);
    ToolButton5 = button(ForwardAction);
    ToolButton6 = button(EndAction);
    JvToolBar1->addSeparator();
    SpeedComboBox = CreateSpeedComboBox();
    JvToolBar1->addWidget(SpeedComboBox);
    JvToolBar1->addSeparator();
    ToolButton8 = button(FullscreenAction);
    JvToolBar1->addSeparator();
    DiameterImage32 = new TImage32(JvToolBar1);
    DiameterImage32->setFixedSize(22, 22);
    FDiameterBmp = QImage(22, 22, QImage::Format_RGB32);
    JvToolBar1->addWidget(DiameterImage32);
    layout->addWidget(JvToolBar1);
    return panel;
}

QComboBox* TMainForm::CreateSpeedComboBox()
{
    auto* box = new QComboBox(JvToolBar1);
    // As the buttons beside it: the ruler keeps the keyboard.
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(QStringLiteral("Playback speed"));
    box->setStatusTip(box->toolTip());
    for (int i = 0; i < int(TScaledClock::Speeds.size()); ++i)
        box->addItem(TScaledClock::SpeedText(i));
    box->setCurrentIndex(TScaledClock::NormalSpeed);
    connect(box, &QComboBox::currentIndexChanged, this, &TMainForm::SetSpeed);
    return box;
}

void TMainForm::CreateStatusBar()
{
    QFont font = statusBar()->font();
    font.setPixelSize(11);
    statusBar()->setFont(font);
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(this);
        // At least the panel's width; wider when the system font needs it.
        StatusPanels[i]->setMinimumWidth(StatusPanelWidths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes the rest of the bar and shows the hints.
        statusBar()->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }
}

void TMainForm::CreatePleaseWait()
{
    PPleaseWait = new TPleaseWaitPanel(Image32);
    FSaveAs = std::make_unique<TSaveAsRunner>(*PPleaseWait);
    connect(FSaveAs.get(), &TSaveAsRunner::RunningChanged, this, &TMainForm::SetCommandsForExport);
}

void TMainForm::CreatePopupMenus()
{
    PopupMenu = new TBCPopupMenu(this);
    PopupMenu->addAction(PlayAction);
    PopupMenu->addSeparator();
    PopupMenu->addAction(StartAction);
    PopupMenu->addAction(EndAction);
    PopupMenu->addSeparator();
    // Its own item, so that its caption can tell what the command does next.
    MIFullscreen = PopupMenu->addAction(FullscreenAction->icon(), FullscreenAction->text());
    connect(MIFullscreen, &QAction::triggered, FullscreenAction, &QAction::trigger);
    connect(FullscreenAction, &QAction::changed, MIFullscreen,
            [this] { MIFullscreen->setEnabled(FullscreenAction->isEnabled()); });
    PopupMenu->addSeparator();
    MIResolution = PopupMenu->addMenu(QStringLiteral("&Resolution"));
    for (int tag = 0; tag < int(TWindowMode::Resolutions().size()); ++tag) {
        QAction* item = MIResolution->addAction(QString::fromLatin1(TWindowMode::Resolutions()[size_t(tag)].Caption));
        connect(item, &QAction::triggered, this, [this, tag] { SetScreenSizeClick(tag); });
    }
    connect(Image32, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu->Popup(Image32->mapToGlobal(pos)); });

    TimeRulerPopupMenu = new TBCPopupMenu(this);
    RangeSelectMenuItem = TimeRulerPopupMenu->addAction(QStringLiteral("&Range select"));
    RangeSelectMenuItem->setCheckable(true);
    connect(RangeSelectMenuItem, &QAction::triggered, this, [this] { RangeSelectMenuItemClick(); });
    TimeRuler->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TimeRuler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { TimeRulerPopupMenu->Popup(TimeRuler->mapToGlobal(pos)); });
}

void TMainForm::CreateDialogs()
{
    const auto openHelp = [this](int topic) { HelpSystem.Open(topic); };
    FOptions = new TFOptions(this);
    connect(FOptions, &TFOptions::ClearMrudsRequested, this, &TMainForm::ClearMruds);
    connect(FOptions, &TFOptions::HelpRequested, this, openHelp);
    FOpen = new TFOpen(this);
    connect(FOpen, &TFOpen::HelpRequested, this, openHelp);
    FAbout = new TFAbout(this);
    FSave = new TFSave(*AviWriter, FSession.Parameters(), *TimeRuler, this);
    connect(FSave, &TFSave::HelpRequested, this, openHelp);
    FHeatMap = std::make_unique<THeatMapCommand>(*this, FSession, FSettings, FSettingsPath,
                                                 [this] { return TimeRuler->CurrentTime(); });
}

void TMainForm::BuildMainMenu()
{
    FMenuManager = std::make_unique<TMenuManager>(this);
    FMenuManager->SetImageList(&ImageList);
    TMenuManager& m = *FMenuManager;
    FFileRoot = m.AddRootItem(nullptr, 0, QStringLiteral("&File"), true);
    m.AddMenuItem(FFileRoot, 0, FileOpenAction);
    m.AddSeparatorItem(FFileRoot, 1);
    m.AddMenuItem(FFileRoot, 2, FileSaveAsAction);
    m.AddMenuItem(FFileRoot, 3, FileCloseAction);
    m.AddSeparatorItem(FFileRoot, 4);
    FMRUDSubRoot = m.AddRootItem(FFileRoot, 5, QStringLiteral("&MRUDs"), true);
    m.AddSeparatorItem(FFileRoot, 6);
    m.AddMenuItem(FFileRoot, 7, FileExitAction);
    FToolsRoot = m.AddRootItem(nullptr, 1, QStringLiteral("&Tools"), true);
    m.AddMenuItem(FToolsRoot, 0, ToolsCalibrateEyedatAction);
    m.AddMenuItem(FToolsRoot, 1, ToolsEnvironentOptionsAction);
    m.AddMenuItem(FToolsRoot, 2, ToolsShowFixationsAction);
    m.AddMenuItem(FToolsRoot, 3, ToolsHeatMapAction);
    BuildSpeedMenu();
    FHelpRoot = m.AddRootItem(nullptr, 2, QStringLiteral("&Help"), true);
    m.AddMenuItem(FHelpRoot, 0, HelpTopicsAction);
    m.AddSeparatorItem(FHelpRoot, 1);
    m.AddMenuItem(FHelpRoot, 2, HelpAboutAction);

    TWindowModeSwitcher::TControls controls;
    controls.Window = this;
    controls.MenuManager = FMenuManager.get();
    controls.MenuRoots = {FFileRoot, FToolsRoot, FHelpRoot};
    controls.ScreenPanel = ScreenPanel;
    controls.PictureControl = Image32;
    controls.ActionToolBar = ActionToolBar;
    controls.StatusBar = statusBar();
    controls.ControlsPanel = ControlsPanel;
    controls.MIFullscreen = MIFullscreen;
    FWindowMode = std::make_unique<TWindowModeSwitcher>(controls);
}

void TMainForm::BuildSpeedMenu()
{
    TMenuManager& m = *FMenuManager;
    m.AddSeparatorItem(FToolsRoot, -1);
    FSpeedRoot = m.AddRootItem(FToolsRoot, -1, QStringLiteral("Playback &Speed"), true);
    for (QAction* action : SpeedActions)
        m.AddMenuItem(FSpeedRoot, -1, action);
    m.AddSeparatorItem(FSpeedRoot, -1);
    m.AddMenuItem(FSpeedRoot, -1, SlowerAction);
    m.AddMenuItem(FSpeedRoot, -1, FasterAction);
}

// ---------------------------------------------------------------- settings

void TMainForm::FormActivate()
{
    if (FActivated)
        return;
    FActivated = true;
    LoadSettings();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Where no window manager activates windows, the first showing counts.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TMainForm::LoadSettings()
{
    try {
        TSettingsFile(FSettingsPath).Read(FSettings, FMruds);
    } catch (const std::exception& e) {
        RebuildMRUDMenu();
        TUserDialogs::ShowError(e);
        return;
    }
    RebuildMRUDMenu();
}

void TMainForm::SaveSettings()
{
    try {
        TSettingsFile(FSettingsPath).Write(FSettings, FMruds);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}

QAction* TMainForm::CreateMRUDAction(const QString& directory)
{
    // Captions show "&" doubled so the directory reads as it is; the directory
    // itself travels as the action's data.
    auto* action = new QAction(QString(directory).replace(QLatin1Char('&'), QStringLiteral("&&")), FileMRUDsAction);
    action->setData(directory);
    connect(action, &QAction::triggered, this, [this, action] { MRUDActionExecute(action); });
    return action;
}

void TMainForm::RebuildMRUDMenu()
{
    const QList<QAction*> old = FMRUDSubRoot->actions();
    FMenuManager->ClearItems(FMRUDSubRoot);
    qDeleteAll(old);
    int position = 0;
    for (const QString& directory : FMruds.Directories())
        FMenuManager->AddMenuItem(FMRUDSubRoot, position++, CreateMRUDAction(directory));
}

void TMainForm::AddMRUD(const QString& directory)
{
    if (FMruds.Add(directory))
        RebuildMRUDMenu();
}

void TMainForm::ClearMruds()
{
    FMruds.Clear();
    RebuildMRUDMenu();
}

void TMainForm::MRUDActionExecute(QAction* sender)
{
    const QString directory = sender->data().toString();
    FOpen->EyedatFilenameEdit->SetText(directory);
    FOpen->AVIFilenameEdit->SetText(directory);
    FOpen->BitmapFilenameEdit->SetText(directory);
    FileOpenAction->trigger();
}

void TMainForm::ToolsEnvironentOptionsActionExecute()
{
    FOptions->SetSettings(FSettings);
    if (FOptions->exec() != QDialog::Accepted)
        return;
    FSettings = FOptions->Settings();
    SaveSettings();
    if (RecordingOpen())
        Redraw();
}

void TMainForm::ToolsShowFixationsActionExecute()
{
    if (RecordingOpen())
        Redraw();
}

void TMainForm::HelpTopicsActionExecute()
{
    HelpSystem.Open();
}

void TMainForm::HelpAboutActionExecute()
{
    FAbout->exec();
}

void TMainForm::SetRecordingControls(bool on)
{
    for (QAction* action : {FileSaveAsAction, FileCloseAction, ToolsCalibrateEyedatAction, PlayAction, StartAction,
                            RewindAction, ForwardAction, EndAction, FullscreenAction})
        action->setEnabled(on);
    ToolsEnvironentOptionsAction->setEnabled(on);
    ToolsHeatMapAction->setEnabled(on);
    TimeRuler->setEnabled(on);
    MIResolution->setEnabled(on);
    Image32->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (on)
        return;
    UpdatePlayAction(PausedState);
    setWindowTitle(ProgramCaption);
    Image32->Fill(QColor(127, 127, 127));
    for (int i = 0; i < 3; ++i)
        StatusPanels[i]->clear();
    FDiameterBmp.fill(palette().color(QPalette::Button));
    ShowDiameterImage();
    TimeRuler->SetCurrentTime(0);
}

bool TMainForm::MoveCalibration(int key)
{
    TCalibration calibration = FSession.Calibration();
    return FCalibrationMode.MoveCalibration(key, calibration);
}

// ---------------------------------------------------------------- calibration

void TMainForm::SetupCalibrationMode()
{
    FCalibrationMode.OnRescale = [this](const TCalibration& calibration) { FSession.SetCalibration(calibration); };
    FCalibrationMode.OnCompose = [this](QImage& picture) { ComposeCalibration(picture); };
    FCalibrationMode.OnShow = [this](const QImage& picture) { Image32->SetBitmap(picture); };
}

void TMainForm::ComposeCalibration(QImage& picture)
{
    const int t = TimeRuler->CurrentTime();
    const TEyedatContainer& eyedata = FSession.Eyedata();
    const TAviReader& video = FSession.Video();
    const int index = TCalibrationRules::SampleIndexAt(t, eyedata.FrameRate(), eyedata.Count(), TimeRuler->EDTLength());
    const int frame = FSession.VideoShown() ? TCalibrationRules::VideoFrameAt(t, FSession.VideoOffset(),
                                                                              video.FrameRate(), video.FrameCount())
                                            : -1;
    DrawBackground(picture, frame);
    DrawEyedat(picture, index, true);
}

void TMainForm::ToolsCalibrateEyedatActionExecute()
{
    // The action has already switched its checked state.
    if (ToolsCalibrateEyedatAction->isChecked()) {
        FCalibrationMode.Start(Image32, FSession.Parameters().PlayerSize, FSession.Calibration());
        Image32->setCursor(Qt::PointingHandCursor);
        return;
    }
    FCalibrationMode.Stop();
    Image32->setCursor(Qt::CrossCursor);
    Redraw();
}

bool TMainForm::AppMessage(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FullscreenAction->isChecked())
            FullscreenAction->trigger();
        return false;
    case Qt::Key_Space:
        if (QApplication::activeWindow() == this && TimeRuler->isEnabled())
            PlayAction->trigger();
        return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return MoveCalibration(event->key());
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_Home:
    case Qt::Key_End: return PlaybackKey(event->key());
    default: return false;
    }
}

bool TMainForm::PlaybackKey(int key)
{
    if (QApplication::activeWindow() != this)
        return false;
    if (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight) {
        ChangeSpeed(key == Qt::Key_BracketLeft ? -1 : 1);
        return true;
    }
    // Calibration mode fits the overlay onto one still moment.
    if (!TimeRuler->isEnabled() || ToolsCalibrateEyedatAction->isChecked())
        return false;
    switch (key) {
    case Qt::Key_Comma: StepSamples(-1); break;
    case Qt::Key_Period: StepSamples(1); break;
    case Qt::Key_Home: SeekTo(StartTime()); break;
    default: SeekTo(EndTime()); break;
    }
    return true;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Every key reaches a window first, before it is dispatched to the focused control.
        return watched->isWindowType() && AppMessage(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a quick double click
        if (watched == ToolButton4 && ToolButton4->isEnabled())
            ToolButton4MouseDown();
        else if (watched == ToolButton5 && ToolButton5->isEnabled())
            ToolButton5MouseDown();
        return false;
    case QEvent::MouseButtonRelease:
        if (watched == ToolButton4)
            ToolButton4MouseUp();
        else if (watched == ToolButton5)
            ToolButton5MouseUp();
        return false;
    default: return false;
    }
}

bool TMainForm::event(QEvent* event)
{
    // The status bar's own message would hide all four panels while a hint shows.
    if (event->type() == QEvent::StatusTip) {
        StatusPanels[3]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A running Save As stops after its current frame and removes what it wrote.
    FSaveAs->CancelAndWait();
    HelpSystem.SetActive(false);
    CloseRecording();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- opening

bool TMainForm::RecordingOpen() const
{
    return FTmpBmp != nullptr;
}

void TMainForm::FileOpenActionExecute()
{
    if (FOpen->exec() != QDialog::Accepted)
        return;
    OpenRecording();
}

void TMainForm::OpenFromCommandLine(const TCommandLineOptions& options)
{
    FormActivate();
    if (options.Speed)
        SetSpeed(*TScaledClock::SpeedIndexOf(*options.Speed));
    const TRecordingParameters& recording = options.Recording;
    FOpen->EyedatFilenameEdit->SetText(recording.EyedatFilename);
    FOpen->UncheckBackground();
    if (recording.VideoChosen) {
        FOpen->AVIVideoFileRadioButton->setChecked(true);
        FOpen->AVIFilenameEdit->SetText(recording.AVIVideoFilename);
    } else if (recording.BitmapChosen) {
        FOpen->BitmapRadioButton->setChecked(true);
        FOpen->BitmapFilenameEdit->SetText(recording.BitmapFilename);
    }
    FOpen->EDTEdWidth->setValue(recording.EyedatSize.width());
    FOpen->EDTEdHeight->setValue(recording.EyedatSize.height());
    FOpen->JvIEdWidth->setValue(recording.PlayerSize.width());
    FOpen->JvIEdHeight->setValue(recording.PlayerSize.height());
    if (FOpen->Validate())
        OpenRecording();
}

void TMainForm::OpenRecording()
{
    try {
        CloseRecording();
        FSession.SetParameters(FOpen->Parameters());
        UpdateCaption(PausedState);
        UpdatePlayAction(PausedState);
        AddMRUD(TMrudList::DirectoryOf(FSession.Parameters().EyedatFilename));
        SaveSettings();
        LoadEyedat();
        FTmpBmp = std::make_unique<QImage>(CreatePlayerBitmap32());
        try {
            OpenBackground();
        } catch (const std::exception& e) {
            // The recording goes on without, and so does the next showing of the dialog.
            FSession.DropBackground();
            FOpen->UncheckBackground();
            TUserDialogs::ShowError(e);
        }
        SetRecordingControls(true);
        SetupTimeRuler();
        // The arrow keys step through the new recording without a click first.
        TimeRuler->setFocus();
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
        CloseRecording();
    }
}

void TMainForm::LoadEyedat()
{
    const QSize playerSize = FSession.Parameters().PlayerSize;
    SetPlayerSize(playerSize.width(), playerSize.height());
    ShowPleaseWait(QStringLiteral("Reading Eyedat file, please wait."));
    QCoreApplication::processEvents();
    try {
        FSession.OpenEyedata();
    } catch (...) {
        PPleaseWait->hide();
        throw;
    }
    PPleaseWait->hide();
}

void TMainForm::OpenBackground()
{
    FSession.OpenBackground();
}

void TMainForm::SetupTimeRuler()
{
    const TRecordingParameters& recording = FSession.Parameters();
    TimeRuler->SetEyedatFilename(FileNameOnly(recording.EyedatFilename).toUpper());
    if (recording.VideoChosen) {
        TimeRuler->SetAviFilename(FileNameOnly(recording.AVIVideoFilename).toUpper());
        TimeRuler->SetAviStart(0);
        FSession.SetVideoOffset(0);
        TimeRuler->SetAviLength(FSession.Video().Duration());
        TimeRuler->SetAviEnabled(true);
    } else {
        TimeRuler->SetAviEnabled(false);
    }
    TimeRuler->SetScrollChangeKeyDown(uint16_t(std::lrint(FSession.Eyedata().FrameRate())));
    TimeRuler->SetEDTStart(0);
    TimeRuler->SetEDTLength(FSession.Eyedata().Duration());
    TimeRulerChange();
    TimeRuler->SetCurrentTime(0);
    TimeRuler->update();
}

void TMainForm::CloseRecording()
{
    if (ToolsCalibrateEyedatAction->isChecked())
        ToolsCalibrateEyedatAction->trigger();
    if (Timer->Enabled())
        Timer->SetEnabled(false);
    FTmpBmp.reset();
    FSession.Close();
    SetRecordingControls(false);
    FHeatMap->Close();
}

void TMainForm::FileCloseActionExecute()
{
    CloseRecording();
}

void TMainForm::ShowPleaseWait(const QString& text)
{
    PPleaseWait->ShowPleaseWait(text);
}

void TMainForm::SetPlayerSize(int Width, int Height)
{
    if (FullscreenAction->isChecked())
        FullscreenAction->trigger();
    FWindowMode->SetPlayerSize(QSize(Width, Height), ScreenSize());
}

void TMainForm::SetScreenSizeClick(int tag)
{
    if (const std::optional<QSize> size = TWindowMode::ResolutionSize(tag))
        SetPlayerSize(size->width(), size->height());
}

void TMainForm::FullscreenActionExecute()
{
    FWindowMode->Apply(FullscreenAction->isChecked());
}

// ---------------------------------------------------------------- export

void TMainForm::FileSaveAsActionExecute()
{
    if (FSave->exec() != QDialog::Accepted)
        return;
    // The export draws the recording as the player shows it now, whatever
    // happens in the window while it runs.
    TExportJob::TRequest request = TExportJob::RequestFor(FSession);
    request.Settings = FSettings;
    request.ScanPath = ToolsShowFixationsAction->isChecked();
    request.FileName = FSave->getAVIFilename();
    request.SelectedRange = FSave->SelectedRangeChosen();
    request.Codec = AviWriter->FourCC();
    request.Quality = FSave->GetCompressionQuality();
    request.Timecode = FSave->TimecodeChosen();
    FSaveAs->Start(FSession, request);
}

// ---------------------------------------------------------------- heat map

void TMainForm::ToolsHeatMapActionExecute()
{
    FHeatMap->Execute();
}

void TMainForm::SetCommandsForExport(bool running)
{
    // Commands that would change the recording or its calibration under a
    // running export, or start a second one, wait for it to end.
    for (QAction* action : {FileOpenAction, FileCloseAction, FileSaveAsAction, ToolsCalibrateEyedatAction})
        action->setEnabled(!running);
    FMRUDSubRoot->setEnabled(!running);
}

// ---------------------------------------------------------------- composition

QImage TMainForm::CreatePlayerBitmap32() const
{
    return QImage(FSession.Parameters().PlayerSize, QImage::Format_RGB32);
}

TCompositionInput TMainForm::CompositionInput() const
{
    return FSession.CompositionInput(FSettings, ToolsShowFixationsAction->isChecked());
}

void TMainForm::DrawBackground(QImage& picture, int frame)
{
    FComposer.DrawBackground(picture, frame, CompositionInput());
}

void TMainForm::DrawEyedat(QImage& picture, int index, bool drawPupil)
{
    FComposer.DrawEyedat(picture, index, CompositionInput(), &FDiameterBmp, drawPupil);
    ShowDiameterImage();
}

void TMainForm::ShowDiameterImage()
{
    DiameterImage32->SetBitmap(FDiameterBmp);
}

// ---------------------------------------------------------------- playback

int TMainForm::ClockTime() const
{
    return Timer->Enabled() ? FClock.TimeAt(TimerReading()) : Timer->PositionFromStart();
}

int TMainForm::TimerReading() const
{
    return TickDiff(GetTickCount(), uint32_t(Timer->GetStartTick()));
}

void TMainForm::PauseClock()
{
    // The timer stops at its own reading; the clock stands where the speed took it.
    Timer->SetEnabled(false);
    Timer->SetPositionFromStart(FClock.TimeAt(Timer->PositionFromStart()));
}

void TMainForm::SetSpeed(int index)
{
    FClock.SetSpeedIndex(index, TimerReading());
    const QSignalBlocker blocker(SpeedComboBox);
    SpeedComboBox->setCurrentIndex(index);
    SpeedActions[size_t(index)]->setChecked(true);
    if (RecordingOpen())
        Redraw();
}

void TMainForm::ChangeSpeed(int steps)
{
    SetSpeed(std::clamp(FClock.SpeedIndex() + steps, 0, int(TScaledClock::Speeds.size()) - 1));
}

void TMainForm::SeekTo(int time)
{
    if (!Timer->Enabled()) {
        // The ruler's change moves the paused clock and redraws.
        TimeRuler->SetCurrentTime(time);
        return;
    }
    FClock.Restart(time, TimerReading());
    Redraw();
}

void TMainForm::StepSamples(int steps)
{
    const TEyedatContainer& eyedata = FSession.Eyedata();
    if (const std::optional<int> time =
            TPlaybackClock::StepTime(ClockTime(), steps, eyedata.FrameRate(), eyedata.Count()))
        SeekTo(*time);
}

int TMainForm::StartTime() const
{
    return FSession.RangeMode() ? FSession.RangeStart() : 0;
}

int TMainForm::EndTime() const
{
    return FSession.RangeMode() ? FSession.RangeEnd() : TimeRuler->EDTStart() + TimeRuler->EDTLength();
}

void TMainForm::TimerTimer()
{
    int t = ClockTime();
    int i = FSession.SampleIndexAt(t);
    const std::optional<int> stop =
        Timer->Enabled()
            ? TPlaybackClock::StopTime(t, TimeRuler->EDTLength(), FSession.RangeMode(), FSession.RangeEnd())
            : std::nullopt;
    if (stop) {
        t = *stop;
        if (!FSession.RangeMode())
            i = FSession.Eyedata().Count() - 1;
        Timer->SetEnabled(false);
        // The ruler may show t already and then raise no change to put the clock there.
        Timer->SetPositionFromStart(t);
        UpdateCaption(PausedState);
        UpdatePlayAction(PausedState);
    }
    TimeRuler->SetCurrentTime(t);
    const int v = FSession.VideoFrameAt(t);
    if (ToolsCalibrateEyedatAction->isChecked()) {
        // The calibration picture is composed for the ruler's time instead.
        FCalibrationMode.CalibrationLayerPaint();
    } else {
        DrawBackground(*FTmpBmp, v);
        DrawEyedat(*FTmpBmp, i, true);
        Image32->ExchangeBitmap(*FTmpBmp);
    }
    UpdateStatusBar(i, t);
}

void TMainForm::Redraw()
{
    try {
        TimerTimer();
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}

void TMainForm::UpdateStatusBar(int index, int time)
{
    const TEyedatContainer& eyedata = FSession.Eyedata();
    StatusPanels[0]->setText(QString::asprintf("Frame %d (%d)", index, eyedata.Count() - 1));
    const QString timeText =
        QStringLiteral("Time %1%2").arg(time < 0 ? QStringLiteral("-") : QString(), TimeDigits(time));
    const QString speedText = FClock.SpeedIndex() == TScaledClock::NormalSpeed
                                  ? QString()
                                  : QStringLiteral("  ") + TScaledClock::SpeedText(FClock.SpeedIndex());
    StatusPanels[1]->setText(QStringLiteral("%1 (%2)%3").arg(timeText, TimeDigits(eyedata.Duration()), speedText));
}

void TMainForm::UpdateCaption(const QString& state)
{
    setWindowTitle(QStringLiteral("Vistrel - ") + FSession.Parameters().EyedatFilename + state);
}

void TMainForm::UpdatePlayAction(const QString& state)
{
    const bool paused = state == PausedState;
    PlayAction->setToolTip(paused ? QStringLiteral("Play") : QStringLiteral("Pause"));
    PlayAction->setStatusTip(PlayAction->toolTip());
    PlayAction->setText(paused ? QStringLiteral("&Play") : QStringLiteral("&Pause"));
    ImageList.Assign(PlayAction, paused ? PlayImage : PauseImage);
}

void TMainForm::PlayActionExecute()
{
    if (Timer->Enabled()) {
        UpdateCaption(PausedState);
        UpdatePlayAction(PausedState);
        PauseClock();
        return;
    }
    UpdateCaption(RunningState);
    UpdatePlayAction(RunningState);
    if (FSession.RangeMode() && TimeRuler->CurrentTime() < FSession.RangeStart())
        TimeRuler->SetCurrentTime(FSession.RangeStart());
    Timer->SetEnabled(true);
    // At the moment it starts, the timer reads the paused position.
    FClock.Restart(Timer->PositionFromStart(), Timer->PositionFromStart());
}

void TMainForm::StartActionExecute()
{
    TimeRuler->SetCurrentTime(StartTime());
}

void TMainForm::EndActionExecute()
{
    TimeRuler->SetCurrentTime(EndTime());
}

void TMainForm::ToolButton4MouseDown()
{
    TimeRuler->ScrollTime(TimeRuler, -int(TimeRuler->ScrollChangeKeyDown()));
    FBtnDown = bdLeftUpper;
    StartButtonTimer();
}

void TMainForm::ToolButton5MouseDown()
{
    TimeRuler->ScrollTime(TimeRuler, int(TimeRuler->ScrollChangeKeyDown()));
    TimeRuler->update();
    FBtnDown = bdRightUpper;
    StartButtonTimer();
}

void TMainForm::ToolButton4MouseUp()
{
    FBtnDown = bdNone;
    StopButtonTimer();
}

void TMainForm::ToolButton5MouseUp()
{
    FBtnDown = bdNone;
    StopButtonTimer();
}

void TMainForm::StartButtonTimer()
{
    if (!FTimer) {
        FTimer = std::make_unique<TThreadedTimer>();
        connect(FTimer.get(), &TThreadedTimer::Timer, this, &TMainForm::ButtonTimerTimer);
        FTimer->SetInterval(1);
    }
    FTimer->SetEnabled(true);
}

void TMainForm::ButtonTimerTimer()
{
    FTimer->SetEnabled(false);
    if (FBtnDown == bdNone) {
        FTimer->SetInterval(1);
        return;
    }
    const int step = int(TimeRuler->ScrollChangeKeyDown());
    TimeRuler->ScrollTime(TimeRuler, FBtnDown == bdLeftUpper ? -step : step);
    TimeRuler->update();
    // An error box shown by the redraw lets the button be released, which frees the timer.
    if (!FTimer)
        return;
    FTimer->SetInterval(1);
    FTimer->SetEnabled(true);
    Image32->repaint();
}

void TMainForm::StopButtonTimer()
{
    FTimer.reset();
}

void TMainForm::Image32MouseMove(int x, int y)
{
    if (TimeRuler->isEnabled())
        StatusPanels[2]->setText(QString::asprintf("(%d, %d)", x, y));
}

// ---------------------------------------------------------------- ruler events

void TMainForm::TimeRulerChange()
{
    if (Timer->Enabled() || !FSession.Eyedata().Active() || !RecordingOpen())
        return;
    Timer->SetPositionFromStart(TimeRuler->CurrentTime());
    Redraw();
}

void TMainForm::TimeRulerAviMove()
{
    // A running playback shows the video where it is being dragged to.
    FSession.SetVideoOffset(TimeRuler->AviStart());
    const int t = TimeRuler->EDTStart() - TimeRuler->AviStart();
    StatusPanels[0]->setText((t < 0 ? QString() : QStringLiteral("-")) + TimeDigits(t));
}

void TMainForm::TimeRulerAviChange()
{
    FSession.SetVideoOffset(TimeRuler->AviStart());
    if (RecordingOpen())
        Redraw();
}

void TMainForm::TimeRulerRangeChange()
{
    FSession.SetRange(TimeRuler->RangeStart(), TimeRuler->RangeEnd());
}

void TMainForm::RangeSelectMenuItemClick()
{
    // The item's checked state was flipped before this runs.
    FSession.SetRangeMode(RangeSelectMenuItem->isChecked());
    if (!FSession.RangeMode()) {
        TimeRuler->SetShowRange(false);
        return;
    }
    TimeRuler->SetRangeStart(TimeRuler->CurrentTime() + 2000);
    TimeRuler->SetRangeEnd(TimeRuler->CurrentTime() + 6000);
    TimeRuler->SetShowRange(true);
}
