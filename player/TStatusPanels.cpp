#include "player/TStatusPanels.h"

#include "core/TScaledClock.h"
#include "core/TTimeText.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {
constexpr int StatusPanelWidths[4] = {120, 160, 80, 80};
}

TStatusPanels::TStatusPanels(QMainWindow* window) : QObject(window)
{
    QStatusBar* bar = window->statusBar();
    QFont font = bar->font();
    font.setPixelSize(11);
    bar->setFont(font);
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(bar);
        // At least the panel's width; wider when the system font needs it.
        StatusPanels[i]->setMinimumWidth(StatusPanelWidths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes the rest of the bar and shows the hints.
        bar->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }
    window->installEventFilter(this);
}

void TStatusPanels::ShowFrameAndTime(int index, int count, int time, int duration, int speedIndex)
{
    StatusPanels[0]->setText(QString::asprintf("Frame %d (%d)", index, count - 1));
    const QString timeText =
        QStringLiteral("Time %1%2").arg(time < 0 ? QStringLiteral("-") : QString(), TimeDigits(time));
    const QString speedText = speedIndex == TScaledClock::NormalSpeed
                                  ? QString()
                                  : QStringLiteral("  ") + TScaledClock::SpeedText(speedIndex);
    StatusPanels[1]->setText(QStringLiteral("%1 (%2)%3").arg(timeText, TimeDigits(duration), speedText));
}

void TStatusPanels::ShowVideoOffset(int offset)
{
    // The eye data starts at 0: a video starting later shows a positive offset.
    const int t = -offset;
    StatusPanels[0]->setText((t < 0 ? QString() : QStringLiteral("-")) + TimeDigits(t));
}

void TStatusPanels::ShowPointer(const std::optional<QPoint>& pixel)
{
    StatusPanels[2]->setText(pixel ? QString::asprintf("(%d, %d)", pixel->x(), pixel->y()) : QString());
}

void TStatusPanels::ShowHint(const QString& hint)
{
    StatusPanels[3]->setText(hint.isEmpty() ? FNotice : hint);
}

void TStatusPanels::ShowNotice(const QString& notice)
{
    FNotice = notice;
    StatusPanels[3]->setText(notice);
}

bool TStatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return QObject::eventFilter(watched, event);
    ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

void TStatusPanels::Clear()
{
    for (int i = 0; i < 3; ++i)
        StatusPanels[i]->clear();
}
