#pragma once

#include "core/TLetterbox.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <functional>

// The calibration frame over the picture control: a rectangle held in picture
// coordinates, drawn with eight handles, that the user moves by dragging its
// inside and resizes by dragging a handle. The control shows the player picture
// letterboxed, so the frame follows the picture when the control is resized.
class TCalibrationOverlay : public QWidget
{
public:
    // Where a press landed: a handle, the inside (move), or nothing of the frame.
    enum class THandle { None, Inside, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    static constexpr double MinimumSize = 1.0;
    static constexpr int HandleSize = 8;

    TCalibrationOverlay(QWidget* pictureControl, QSize playerSize);

    QRectF Location() const { return FLocation; }
    // Does nothing when unchanged; otherwise moves the frame and raises OnChange.
    void SetLocation(const QRectF& location);
    // The location adjusted to the control, in control pixels.
    QRectF ControlRect() const;
    QSize PlayerSize() const { return FPlayerSize; }
    // What lies under a point given in the control's pixels.
    THandle HandleAt(QPointF controlPoint) const;

    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TLetterbox Letterbox() const;
    QRectF Dragged(QPointF controlDelta) const;
    QRectF HandleRect(THandle handle) const;
    void FollowControl();

    QSize FPlayerSize;
    QRectF FLocation;
    THandle FDragHandle = THandle::None;
    QPointF FDragStart;
    QRectF FDragStartLocation;
};
