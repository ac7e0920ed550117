#pragma once

#include <QWidget>

class TPlaybackController;
struct TRecordingParameters;
class TPlayerActions;
class TTimeRuler;
class TTransportBar;

// The panel under the picture, 86 pixels high: the time ruler as the player
// has it (disabled until a recording opens) above the transport tool bar.
class TControlsPanel : public QWidget
{
    Q_OBJECT
public:
    TControlsPanel(const TPlayerActions& actions, TPlaybackController& playback, QWidget* parent);

    // The ruler names the recording's files and steps one sample of the playback
    // with the arrow keys.
    void ShowRecording(const TRecordingParameters& recording);

    TTimeRuler* TimeRuler = nullptr;
    TTransportBar* JvToolBar1 = nullptr;

private:
    const TPlaybackController& FPlayback;
};
