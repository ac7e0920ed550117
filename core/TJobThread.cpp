/*
 * Runs one TJob on a std::thread and reports back on the owner's thread. The worker only stores
 * progress under a mutex, and queues End once the job returns or throws. A 50 ms timer on the
 * owner's thread picks up the latest values, so many reports become one signal. End joins the
 * worker, hands over the last progress, clears FRunning and then emits Finished, so Running() is
 * already false when Finished is heard.
 */
#include "core/TJobThread.h"

#include <QEventLoop>

#include <chrono>
#include <stdexcept>
#include <utility>

TJobThread::TJobThread(QObject* parent) : QObject(parent)
{
    // Often enough for a progress bar, seldom enough to leave the thread its work.
    FProgressTimer.setInterval(std::chrono::milliseconds(50));
    connect(&FProgressTimer, &QTimer::timeout, this, &TJobThread::DeliverProgress);
}

TJobThread::~TJobThread()
{
    // No worker was started, or End has already joined it.
    if (!FWorker.joinable())
        return;
    FReporter->Cancel();
    FWorker.join();
}

void TJobThread::Start(TJob& job)
{
    if (FRunning)
        throw std::logic_error("a job is already running");
    FError.clear();
    FProgressNew = false;
    FReporter = std::make_unique<TJobReporter>([this](qint64 done, qint64 total) { NoteProgress(done, total); });
    // FReporter is created before the thread starts, because Work reads it at once.
    FWorker = std::thread([this, &job] { Work(job); });
    FRunning = true;
    FProgressTimer.start();
}

void TJobThread::Cancel()
{
    if (FRunning)
        FReporter->Cancel();
}

void TJobThread::CancelAndWait()
{
    if (!FRunning)
        return;
    Cancel();
    QEventLoop loop;
    connect(this, &TJobThread::Finished, &loop, &QEventLoop::quit);
    // Finished comes from End, which is queued by the worker, so this loop must run for it to
    // arrive.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TJobThread::Work(TJob& job)
{
    try {
        job.Run(*FReporter);
    } catch (const std::exception& e) {
        FError = QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(this, &TJobThread::End, Qt::QueuedConnection);
}

void TJobThread::NoteProgress(qint64 done, qint64 total)
{
    const std::lock_guard lock(FProgressMutex);
    FDone = done;
    FTotal = total;
    FProgressNew = true;
}

void TJobThread::DeliverProgress()
{
    qint64 done = 0;
    qint64 total = 0;
    {
        const std::lock_guard lock(FProgressMutex);
        if (!std::exchange(FProgressNew, false))
            return;
        done = FDone;
        total = FTotal;
    }
    emit Progress(done, total);
}

void TJobThread::End()
{
    FWorker.join();
    FProgressTimer.stop();
    // Hands over a report that came in after the last tick, so the final progress is not lost.
    DeliverProgress();
    FRunning = false;
    emit Finished(FError);
}
