/*
 * Reports each press and release after the base button's own handling has run, so the button
 * already shows its new state when the owner reacts; it never takes keyboard focus.
 */
#include "timeline/TScrollButton.h"

#include <QMouseEvent>

TScrollButton::TScrollButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TScrollButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    emit MouseDown(event->button());
}

void TScrollButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    emit MouseUp(event->button());
}
