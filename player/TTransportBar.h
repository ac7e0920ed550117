#pragma once

#include "timeline/TCustomTimeRuler.h"

#include <QToolBar>

#include <memory>

class QComboBox;
class QToolButton;
class TImage32;
class TPlaybackController;
class TPlayerActions;
class TThreadedTimer;

// The transport tool bar under the ruler: Play, Start, Rewind, Forward, End,
// the playback speed, Fullscreen and the pupil indicator. Rewind and Forward
// step one sample at their press, with any mouse button, and go on stepping
// while held, as fast as the frames are drawn.
class TTransportBar : public QToolBar
{
    Q_OBJECT
public:
    TTransportBar(const TPlayerActions& actions, TPlaybackController& playback, QWidget* parent);
    ~TTransportBar() override;

    // The timer that repeats a held Rewind or Forward button.
    bool Repeating() const { return FTimer != nullptr; }

    QToolButton* ToolButton1 = nullptr; // Play
    QToolButton* ToolButton3 = nullptr; // Start
    QToolButton* ToolButton4 = nullptr; // Rewind
    QToolButton* ToolButton5 = nullptr; // Forward
    QToolButton* ToolButton6 = nullptr; // End
    QComboBox* SpeedComboBox = nullptr;
    QToolButton* ToolButton8 = nullptr; // Fullscreen
    TImage32* DiameterImage32 = nullptr;

signals:
    // A held button stepped: the picture is to be shown at once.
    void Stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(QAction* action);
    QComboBox* CreateSpeedComboBox();
    void ToolButton4MouseDown();
    void ToolButton5MouseDown();
    void ButtonMouseUp();
    void StartButtonTimer();
    void ButtonTimerTimer();
    void StopButtonTimer();

    TPlaybackController& FPlayback;
    TBtnDown FBtnDown = bdNone;
    std::unique_ptr<TThreadedTimer> FTimer;
};
