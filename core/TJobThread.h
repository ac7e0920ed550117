#pragma once

#include "core/TJob.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <thread>

// Runs one job at a time on a worker thread of its own, so that the thread
// that started it (the GUI thread) goes on. The starting thread hears of the
// latest progress a few times a second, however many steps the job reports,
// and of the end through a queued call. The worker never waits for the
// starting thread, so waiting for the worker cannot deadlock.
class TJobThread : public QObject
{
    Q_OBJECT
public:
    explicit TJobThread(QObject* parent = nullptr);
    // Cancels a running job and waits for it; its end is then not told.
    ~TJobThread() override;

    // `job` must stay until Finished, or until this object has gone.
    void Start(TJob& job);
    // From Start until Finished has been raised.
    bool Running() const { return FRunning; }
    void Cancel();
    // Cancels the job and waits for it to end, serving the starting thread's
    // events except user input meanwhile, so Finished has been raised when it
    // returns.
    void CancelAndWait();

signals:
    void Progress(qint64 done, qint64 total);
    // The job has ended: `error` holds its failure's message, empty when it
    // went through or stopped as asked.
    void Finished(const QString& error);

private:
    void Work(TJob& job);
    void NoteProgress(qint64 done, qint64 total);
    void DeliverProgress();
    void End();

    std::unique_ptr<TJobReporter> FReporter;
    std::thread FWorker;
    bool FRunning = false;
    QString FError; // written by the worker before it ends, read after the join
    QTimer FProgressTimer;
    std::mutex FProgressMutex;
    qint64 FDone = 0;
    qint64 FTotal = 0;
    bool FProgressNew = false;
};
