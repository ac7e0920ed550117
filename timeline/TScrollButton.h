#pragma once

#include <QToolButton>

// A flat button that reports presses and releases of any mouse button.
class TScrollButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TScrollButton(QWidget* parent);

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
