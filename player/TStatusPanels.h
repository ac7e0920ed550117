#pragma once

#include <array>

class QLabel;
class QStatusBar;
class QString;

// The four panels of the window's status bar: 0 the frame (or the video's
// offset while it is dragged), 1 the time, 2 the pointer over the picture and
// 3 the hint of the command under the pointer.
class TStatusPanels
{
public:
    explicit TStatusPanels(QStatusBar* bar);

    // "Frame 12 (599)" and "Time 0:00:00.20 (0:00:10.00)", the speed after it when not real time.
    void ShowFrameAndTime(int index, int count, int time, int duration, int speedIndex);
    void ShowVideoOffset(int offset);
    void ShowPointer(int x, int y);
    void ShowHint(const QString& hint);
    // Frame, time and pointer.
    void Clear();

    std::array<QLabel*, 4> StatusPanels = {};
};
