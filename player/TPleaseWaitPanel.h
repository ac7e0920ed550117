#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The panel over the picture that says what the program is busy with: a text,
// a progress bar and, for work that can be stopped, a Cancel button that Esc
// presses too.
class TPleaseWaitPanel : public QFrame
{
    Q_OBJECT
public:
    // Shown over the middle of `parent`.
    explicit TPleaseWaitPanel(QWidget* parent);

    void ShowPleaseWait(const QString& text, bool cancellable = false);
    // Shows `text` while `work` runs on this thread, and hides whatever it does.
    void ShowWhile(const QString& text, const std::function<void()>& work);
    void SetProgress(qint64 done, qint64 total);

signals:
    // Once per showing.
    void CancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CancelClick();
    void Centre();

    QLabel* LPleaseWait;
    QProgressBar* ProgressBar;
    QPushButton* BCancel;
};
