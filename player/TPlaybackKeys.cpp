/*
 * Maps six key codes onto a TPlaybackController: IsPlaybackKey tells whether a key is one of them,
 * and Press carries it out, with the speed keys working even when moving in time is not allowed.
 */
#include "player/TPlaybackKeys.h"

#include "core/TPlaybackController.h"

#include <Qt>

bool TPlaybackKeys::IsPlaybackKey(int key)
{
    switch (key) {
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

bool TPlaybackKeys::Press(int key, TPlaybackController& playback, bool canMove)
{
    // "[" asks for one speed step down and "]" for one step up.
    if (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight) {
        playback.ChangeSpeed(key == Qt::Key_BracketLeft ? -1 : 1);
        return true;
    }
    if (!canMove)
        return false;
    switch (key) {
    case Qt::Key_Comma: playback.StepSamples(-1); break;
    case Qt::Key_Period: playback.StepSamples(1); break;
    case Qt::Key_Home: playback.GoTo(playback.StartTime()); break;
    case Qt::Key_End: playback.GoTo(playback.EndTime()); break;
    default: return false;
    }
    return true;
}
