#include "player/TPlayerKeys.h"

#include "core/TPlaybackController.h"
#include "player/TPlayerActions.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TPlayerKeys::TPlayerKeys(QWidget* window, const TPlayerActions& actions, TPlaybackController& playback,
                         TMoveCalibration moveCalibration)
    : FWindow(window), FActions(actions), FPlayback(playback), FMoveCalibration(std::move(moveCalibration))
{
    qApp->installEventFilter(this);
}

TPlayerKeys::~TPlayerKeys()
{
    qApp->removeEventFilter(this);
}

bool TPlayerKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Every key reaches a window first, before it is dispatched to the focused
    // control: the window that has the keyboard, which a modal dialog blocks.
    // Asking which window is the active one instead fails in full screen,
    // whose borderless window the desktop may not count as active again.
    return event->type() == QEvent::KeyPress && watched->isWindowType() &&
           AppMessage(static_cast<QKeyEvent*>(event), watched == static_cast<QObject*>(FWindow->windowHandle()));
}

bool TPlayerKeys::AppMessage(QKeyEvent* event, bool toWindow)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FActions.FullscreenAction->isChecked())
            FActions.FullscreenAction->trigger();
        return false;
    case Qt::Key_Space:
        if (toWindow && FPlayback.Loaded())
            FActions.PlayAction->trigger();
        return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return FMoveCalibration(event->key());
    default: return toWindow && PlaybackKey(event->key());
    }
}

bool TPlayerKeys::PlaybackKey(int key)
{
    if (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight) {
        FPlayback.ChangeSpeed(key == Qt::Key_BracketLeft ? -1 : 1);
        return true;
    }
    if (!FPlayback.Loaded() || FActions.ToolsCalibrateEyedatAction->isChecked())
        return false;
    switch (key) {
    case Qt::Key_Comma: FPlayback.StepSamples(-1); return true;
    case Qt::Key_Period: FPlayback.StepSamples(1); return true;
    case Qt::Key_Home: FPlayback.GoTo(FPlayback.StartTime()); return true;
    case Qt::Key_End: FPlayback.GoTo(FPlayback.EndTime()); return true;
    default: return false;
    }
}
