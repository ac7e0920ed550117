#pragma once

#include "player/TCalibrationMode.h"

#include <functional>

class QImage;
class TImage32;
class TPlaybackController;
class TRecordingSession;

// Tools > Calibrate Eyedat: calibration mode over the picture control, placing
// the open recording's eye data on the picture at the time shown. The placement
// rescales the session's samples as it changes and lasts until the next open.
class TCalibrationCommand
{
public:
    // Draws into `picture` the background of video frame `frame` (-1: none) and
    // the gaze of sample `index`.
    using TCompose = std::function<void(QImage& picture, int frame, int index)>;
    TCalibrationCommand(TImage32& pictureControl, TRecordingSession& session, const TPlaybackController& playback,
                        TCompose compose);

    // The frame goes round the placement, or away again.
    void Switch(bool on);
    // One arrow-key step of the placement; false outside calibration mode.
    bool MoveCalibration(int key);
    // Composes and shows the time shown again.
    void Paint() { FMode.CalibrationLayerPaint(); }
    const TCalibrationMode& Mode() const { return FMode; }

private:
    void Compose(QImage& picture);

    TImage32& FPictureControl;
    TRecordingSession& FSession;
    const TPlaybackController& FPlayback;
    TCompose FCompose;
    TCalibrationMode FMode;
};
