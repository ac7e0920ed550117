#pragma once

#include "core/TExportJob.h"
#include "core/TJobThread.h"

#include <QObject>

#include <memory>

class TPleaseWaitPanel;

// Save As while the window goes on: the target is checked at once, then the
// export runs on a worker with a copy of the recording of its own, while the
// wait panel shows its progress and a Cancel button. A cancelled export
// leaves the earlier file of that name, or none.
class TSaveAsRunner : public QObject
{
    Q_OBJECT
public:
    TSaveAsRunner(TPleaseWaitPanel& panel, QObject* parent = nullptr);
    ~TSaveAsRunner() override;

    // Writes `request` of the recording `session` holds open; a target that
    // is refused is shown as "Error: %s", and nothing starts.
    void Start(const TRecordingSession& session, TExportJob::TRequest request);
    bool Running() const { return FThread.Running(); }
    void Cancel() { FThread.Cancel(); }
    // Cancels a running export and waits until it has ended and cleaned up.
    void CancelAndWait() { FThread.CancelAndWait(); }

signals:
    // Raised when an export starts and when it has ended.
    void RunningChanged(bool running);
    // What an export that ended without a fault wrote, and where, or that it was cancelled.
    void Done(const QString& text);

private:
    static QString DoneText(const TExportEngine::TResult& result);
    void Finish(const QString& error);

    TPleaseWaitPanel& FPanel;
    std::unique_ptr<TExportJob> FJob;
    TJobThread FThread; // after the job: it goes first, waiting for the worker
};
