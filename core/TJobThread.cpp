#include "core/TJobThread.h"

#include <QEventLoop>

#include <stdexcept>

TJobThread::TJobThread(QObject* parent) : QObject(parent) {}

TJobThread::~TJobThread()
{
    if (!FWorker.joinable())
        return;
    FReporter->Cancel();
    FWorker.join();
}

void TJobThread::Start(TJob& job)
{
    if (FRunning)
        throw std::logic_error("a job is already running");
    FRunning = true;
    FError.clear();
    FProgressPosted = false;
    FReporter = std::make_unique<TJobReporter>([this](qint64 done, qint64 total) { NoteProgress(done, total); });
    FWorker = std::thread([this, &job] { Work(job); });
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
    if (!std::exchange(FProgressPosted, true))
        QMetaObject::invokeMethod(this, &TJobThread::DeliverProgress, Qt::QueuedConnection);
}

void TJobThread::DeliverProgress()
{
    qint64 done = 0;
    qint64 total = 0;
    {
        const std::lock_guard lock(FProgressMutex);
        done = FDone;
        total = FTotal;
        FProgressPosted = false;
    }
    emit Progress(done, total);
}

void TJobThread::End()
{
    FWorker.join();
    FRunning = false;
    emit Finished(FError);
}
