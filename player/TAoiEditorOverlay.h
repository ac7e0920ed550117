#pragma once

#include "core/TLetterbox.h"

#include <QWidget>

#include <functional>

class TAoiEditor;

// The editing layer of Tools > Areas of Interest over the picture control:
// turns the person's presses, drags, double clicks and keys into requests to
// the editor, in the picture's pixels at the time shown, and draws what the
// composed picture does not show: the selected area's outline and handles
// and the shape being drawn. The control shows the player picture stretched
// to its own size, so the layer follows it when it is resized.
class TAoiEditorOverlay : public QWidget
{
public:
    // Handles are this many control pixels across, and a press within half of
    // it takes one.
    static constexpr int HandleSize = 8;

    TAoiEditorOverlay(QWidget* pictureControl, TAoiEditor& editor, QSize playerSize);

    // The time shown, in milliseconds of the recording.
    std::function<double()> Time;
    // After each request, done or refused: the picture is to be composed again.
    std::function<void()> OnChange;

    TLetterbox Letterbox() const;
    QPointF ControlToPicture(QPointF controlPoint) const;
    QPointF PictureToControl(QPointF picturePoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs a request, showing its refusal, and tells of the change.
    void Request(const std::function<void()>& request);
    void PaintSelection(QPainter& painter) const;
    void PaintDrawing(QPainter& painter) const;

    TAoiEditor& FEditor;
    QSize FPlayerSize;
};
