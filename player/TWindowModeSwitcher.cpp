#include "player/TWindowModeSwitcher.h"

#include "menus/TBCComboBox.h"
#include "menus/TMenuManager.h"
#include "player/TWindowMode.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

void TWindowModeSwitcher::Apply(bool fullScreen)
{
    if (fullScreen)
        EnterFullScreen();
    else
        LeaveFullScreen();
    FControls.ControlsPanel->setVisible(TWindowMode::Layout(fullScreen).ControlsPanelVisible);
    if (!fullScreen)
        RestorePlacement();
}

void TWindowModeSwitcher::EnterFullScreen()
{
    const TWindowMode::TLayout layout = TWindowMode::Layout(true);
    FScreenSettings = TWindowMode::Remember(FControls.Window->pos(), FControls.PictureControl->size());
    FWindowedGeometry = FControls.Window->geometry();
    FWindowedMaximised = FControls.Window->isMaximized();
    FControls.MIFullscreen->setText(layout.FullscreenCaption);
    SetBorderless(layout.Borderless);
    FControls.MenuManager->SetHeight(layout.MenuBarHeight);
    SetMenuRootsVisible(layout.MenuRootsVisible);
    FScreenPanelFrame = FControls.ScreenPanel->frameStyle();
    FControls.ScreenPanel->setFrameStyle(QFrame::NoFrame);
    FControls.Window->showMaximized();
    FControls.ActionToolBar->setVisible(layout.ActionToolBarVisible);
    FControls.StatusBar->setVisible(layout.StatusBarVisible);
}

void TWindowModeSwitcher::LeaveFullScreen()
{
    const TWindowMode::TLayout layout = TWindowMode::Layout(false);
    SetMenuRootsVisible(layout.MenuRootsVisible);
    FControls.StatusBar->setVisible(layout.StatusBarVisible);
    FControls.MIFullscreen->setText(layout.FullscreenCaption);
    SetBorderless(layout.Borderless);
    FControls.MenuManager->SetHeight(layout.MenuBarHeight);
    FControls.ActionToolBar->setVisible(layout.ActionToolBarVisible);
    FControls.Window->showNormal();
    FControls.ScreenPanel->setFrameStyle(FScreenPanelFrame);
}

// The window goes back exactly where it was. Its inner rectangle is restored,
// not its frame position: the border has only just come back, its size is not
// known yet, and a frame position taken with the wrong border shifts the window.
void TWindowModeSwitcher::RestorePlacement()
{
    if (FWindowedMaximised)
        FControls.Window->showMaximized();
    else
        FControls.Window->setGeometry(FWindowedGeometry);
}

void TWindowModeSwitcher::SetPlayerSize(QSize wanted, QSize screen)
{
    QWidget* window = FControls.Window;
    if (TWindowMode::PlayerSizing(wanted, screen, window->size(), FControls.PictureControl->size()).Maximise) {
        window->showMaximized();
        return;
    }
    window->showNormal();
    ResizeForPicture(wanted);
}

void TWindowModeSwitcher::ResizeForPicture(QSize picture)
{
    QWidget* window = FControls.Window;
    if (window->layout())
        window->layout()->activate(); // the picture control's size must be current
    window->resize(picture + (window->size() - FControls.PictureControl->size()));
}

void TWindowModeSwitcher::SetBorderless(bool borderless)
{
    QWidget* window = FControls.Window;
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) == borderless)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::FramelessWindowHint, borderless);
    if (!visible)
        return;
    // Changing the flags hides a window, and shown again it is no longer the
    // active one: the keys would go nowhere until a click.
    window->show();
    window->raise();
    window->activateWindow();
}

void TWindowModeSwitcher::SetMenuRootsVisible(bool visible)
{
    for (QMenu* root : FControls.MenuRoots)
        root->menuAction()->setVisible(visible);
}
