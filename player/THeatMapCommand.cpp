#include "player/THeatMapCommand.h"

#include "core/THeatMapJob.h"
#include "core/TRecordingSession.h"
#include "dialogs/TFHeatMap.h"

#include <utility>

THeatMapCommand::THeatMapCommand(QWidget& owner, const TRecordingSession& session, const TEnvironmentSettings& settings,
                                 const QString& settingsPath, std::function<int()> currentTime)
    : FOwner(owner), FSession(session), FSettings(settings), FSettingsPath(settingsPath),
      FCurrentTime(std::move(currentTime))
{
}

void THeatMapCommand::Execute()
{
    if (!FWindow) {
        FWindow = new TFHeatMap(&FOwner);
        FWindow->OnCompose = [this](bool samples) { return Compose(samples); };
    }
    FWindow->Inputs = FSession.Parameters().Files() << FSettingsPath;
    FWindow->Refresh();
    FWindow->show();
    FWindow->raise();
}

void THeatMapCommand::Close()
{
    if (FWindow)
        FWindow->hide();
}

QImage THeatMapCommand::Compose(bool samples) const
{
    THeatMapJob::TRequest request;
    request.SelectedRange = FSession.RangeMode();
    request.RangeStart = FSession.RangeStart();
    request.RangeEnd = FSession.RangeEnd();
    request.VideoFrame = FSession.VideoFrameAt(FCurrentTime());
    request.Samples = samples;
    return THeatMapJob::Compose(FSession, FSettings, request).Picture;
}
