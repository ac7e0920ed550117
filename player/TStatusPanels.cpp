#include "player/TStatusPanels.h"

#include "core/TScaledClock.h"
#include "core/TTimeText.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {
constexpr int StatusPanelWidths[4] = {120, 160, 80, 80};
constexpr int HintPanel = 3;
} // namespace

TStatusPanels::TStatusPanels(QMainWindow* window) : QObject(window)
{
    QStatusBar* bar = window->statusBar();
    QFont font = bar->font();
    font.setPixelSize(11);
    bar->setFont(font);
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = new QLabel(bar);
        StatusPanels[i] = panel;
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes the rest of the bar and shows the hints.
        if (i == HintPanel) {
            panel->setMinimumWidth(StatusPanelWidths[i]);
        } else {
            // A panel of fixed size takes a new text without the bar being laid
            // out again, as happens on every tick while playing.
            panel->setFixedSize(StatusPanelWidths[i], panel->sizeHint().height());
        }
        bar->addWidget(panel, i == HintPanel ? 1 : 0);
    }
    window->installEventFilter(this);
}

void TStatusPanels::ShowFrameAndTime(int index, int count, int time, int duration, int speedIndex)
{
    Show(0, QString::asprintf("Frame %d (%d)", index, count - 1));
    const QString timeText =
        QStringLiteral("Time %1%2").arg(time < 0 ? QStringLiteral("-") : QString(), TimeDigits(time));
    const QString speedText = speedIndex == TScaledClock::NormalSpeed
                                  ? QString()
                                  : QStringLiteral("  ") + TScaledClock::SpeedText(speedIndex);
    Show(1, QStringLiteral("%1 (%2)%3").arg(timeText, TimeDigits(duration), speedText));
}

void TStatusPanels::ShowVideoOffset(int offset)
{
    // The eye data starts at 0: a video starting later shows a positive offset.
    const int t = -offset;
    Show(0, (t < 0 ? QString() : QStringLiteral("-")) + TimeDigits(t));
}

void TStatusPanels::ShowPointer(const std::optional<QPoint>& pixel)
{
    Show(2, pixel ? QString::asprintf("(%d, %d)", pixel->x(), pixel->y()) : QString());
}

void TStatusPanels::ShowHint(const QString& hint)
{
    StatusPanels[HintPanel]->setText(hint.isEmpty() ? FNotice : hint);
}

void TStatusPanels::ShowNotice(const QString& notice)
{
    FNotice = notice;
    StatusPanels[HintPanel]->setText(notice);
}

// The panel widens, once, for a text longer than any before: digits are as wide
// as each other, so a text of no more characters fits the panel as it is.
void TStatusPanels::Show(int panel, const QString& text)
{
    QLabel* label = StatusPanels[panel];
    if (text.size() > FLongest[panel]) {
        FLongest[panel] = int(text.size());
        const int room = label->fontMetrics().horizontalAdvance(text) + label->sizeHint().width() -
                         label->fontMetrics().horizontalAdvance(label->text());
        if (room > label->width())
            label->setFixedWidth(room);
    }
    label->setText(text);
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
