#include "player/TSaveAsRunner.h"

#include "menus/TUserDialogs.h"
#include "player/TPleaseWaitPanel.h"

TSaveAsRunner::TSaveAsRunner(TPleaseWaitPanel& panel, QObject* parent) : QObject(parent), FPanel(panel)
{
    connect(&FThread, &TJobThread::Progress, &FPanel, &TPleaseWaitPanel::SetProgress);
    connect(&FThread, &TJobThread::Finished, this, &TSaveAsRunner::Finish);
    connect(&FPanel, &TPleaseWaitPanel::CancelRequested, &FThread, &TJobThread::Cancel);
}

TSaveAsRunner::~TSaveAsRunner() = default;

void TSaveAsRunner::Start(const TRecordingSession& session, TExportJob::TRequest request)
{
    // A cancel leaves no half-written file behind, whatever the user had before.
    request.KeepWhenStopped = false;
    try {
        TExportJob::Check(request, session);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
        return;
    }
    FJob = std::make_unique<TExportJob>(request);
    FPanel.ShowPleaseWait(QStringLiteral("Writing AVI video, please wait."), true);
    FThread.Start(*FJob);
    emit RunningChanged(true);
}

void TSaveAsRunner::Finish(const QString& error)
{
    FPanel.hide();
    FJob.reset();
    emit RunningChanged(false);
    if (!error.isEmpty())
        TUserDialogs::ShowError(error);
}
