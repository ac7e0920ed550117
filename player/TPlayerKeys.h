#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;
class TPlaybackController;
class TPlayerActions;

// The window's keys, seen before the focused control gets them, in every window
// of the program: Esc leaves full screen; in calibration mode the arrows move
// the frame. Reaching the window itself: Space plays or pauses, "[" and
// "]" go slower and faster, and with a recording open (not in calibration mode,
// which fits the overlay onto one still moment) comma and period step one
// sample back and on, Home and End go to the start and the end.
class TPlayerKeys : public QObject
{
public:
    // Moves the calibration frame for an arrow key; false outside calibration mode.
    using TMoveCalibration = std::function<bool(int key)>;
    TPlayerKeys(QWidget* window, const TPlayerActions& actions, TPlaybackController& playback,
                TMoveCalibration moveCalibration);
    ~TPlayerKeys() override;

    // Returns whether the key is used up, and reaches no control; `toWindow`
    // tells whether it was sent to this window rather than another one.
    bool AppMessage(QKeyEvent* event, bool toWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PlaybackKey(int key);

    QWidget* FWindow;
    const TPlayerActions& FActions;
    TPlaybackController& FPlayback;
    TMoveCalibration FMoveCalibration;
};
