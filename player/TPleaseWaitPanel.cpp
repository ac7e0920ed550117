/*
 * Shows a fixed-size busy panel over its parent, recentred on each resize of the parent.
 * ShowPleaseWait sets the text, empties the bar and shows or hides the Cancel row; SetProgress
 * moves the bar; ShowWhile wraps a blocking call between showing and hiding. Cancel, clicked or
 * pressed with Esc, emits CancelRequested and stays disabled until the next showing.
 */
#include "player/TPleaseWaitPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {
constexpr int PanelWidth = 186;
constexpr int PanelHeight = 65;
constexpr int CancelRowHeight = 32;
} // namespace

TPleaseWaitPanel::TPleaseWaitPanel(QWidget* parent)
    : QFrame(parent), LPleaseWait(new QLabel(this)), ProgressBar(new QProgressBar(this)),
      BCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setFixedSize(PanelWidth, PanelHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    LPleaseWait->setAlignment(Qt::AlignCenter);
    LPleaseWait->setWordWrap(true);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(14);
    // A click on Cancel leaves the keys where they were, on the ruler.
    BCancel->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LPleaseWait);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    connect(BCancel, &QPushButton::clicked, this, &TPleaseWaitPanel::CancelClick);
    // Esc works wherever the keys are in the window, but only while the button shows.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), BCancel);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, BCancel, &QPushButton::click);
    // An export goes on while the window changes size, full screen included.
    parent->installEventFilter(this);
    hide();
}

void TPleaseWaitPanel::ShowPleaseWait(const QString& text, bool cancellable)
{
    LPleaseWait->setText(text);
    BCancel->setVisible(cancellable);
    BCancel->setEnabled(true);
    // Starts the bar empty, so the progress of an earlier job does not show.
    SetProgress(0, 1);
    // 65 pixels high, or 97 with the Cancel row.
    setFixedHeight(PanelHeight + (cancellable ? CancelRowHeight : 0));
    Centre();
    show();
    raise();
}

bool TPleaseWaitPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false, so the parent still handles its own resize.
    if (watched == parent() && event->type() == QEvent::Resize)
        Centre();
    return false;
}

void TPleaseWaitPanel::Centre()
{
    const QWidget* over = parentWidget();
    // For example, an 800×600 parent and the 186×65 panel give (307, 267).
    move((over->width() - width()) / 2, (over->height() - height()) / 2);
}

void TPleaseWaitPanel::ShowWhile(const QString& text, const std::function<void()>& work)
{
    ShowPleaseWait(text);
    // Lets the panel paint before `work` holds this thread.
    QCoreApplication::processEvents();
    try {
        work();
    } catch (...) {
        hide();
        throw;
    }
    hide();
}

void TPleaseWaitPanel::SetProgress(qint64 done, qint64 total)
{
    // A bar counts in int; what it shows is the share done.
    const int scale = int(std::max<qint64>(1, total / INT_MAX + 1));
    ProgressBar->setRange(0, int(total / scale));
    // `done` is capped at `total`, so the bar never overruns.
    ProgressBar->setValue(int(std::min(done, total) / scale));
}

void TPleaseWaitPanel::CancelClick()
{
    // Disabled so that a second click, or Esc, which clicks it, sends no second request.
    BCancel->setEnabled(false);
    emit CancelRequested();
}
