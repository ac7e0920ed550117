#pragma once

#include <QToolButton>
#include <functional>

// A flat button that reports presses and releases of any mouse button.
class TScrollButton : public QToolButton
{
public:
    explicit TScrollButton(QWidget* parent);

    std::function<void(Qt::MouseButton)> OnMouseDown;
    std::function<void(Qt::MouseButton)> OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
