#pragma once

#include <QObject>

#include <QPoint>

#include <array>
#include <optional>

class QLabel;
class QMainWindow;
class QString;

// The four panels of the window's status bar: 0 the frame (or the video's
// offset while it is dragged), 1 the time, 2 the pointer over the picture and
// 3 the hint of the command under the pointer. The status bar's own message
// would hide all four panels while a hint shows, so the hints go to panel 3.
class TStatusPanels : public QObject
{
public:
    // The panels of `window`'s status bar.
    explicit TStatusPanels(QMainWindow* window);

    // "Frame 12 (599)" and "Time 0:00:00.20 (0:00:10.00)", the speed after it when not real time.
    void ShowFrameAndTime(int index, int count, int time, int duration, int speedIndex);
    void ShowVideoOffset(int offset);
    // The picture pixel under the pointer; empty over the border around the picture.
    void ShowPointer(const std::optional<QPoint>& pixel);
    void ShowHint(const QString& hint);
    // A line in the last panel that stays, between the hints, until the next one.
    void ShowNotice(const QString& notice);
    // Frame, time and pointer.
    void Clear();

    std::array<QLabel*, 4> StatusPanels = {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(int panel, const QString& text);

    std::array<int, 3> FLongest = {}; // the most characters each fixed panel has shown
    QString FNotice;
};
