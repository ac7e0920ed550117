#include "player/THeatMapCommand.h"

#include "core/THeatMapJob.h"
#include "core/TPlaybackController.h"
#include "core/TRecordingSession.h"
#include "dialogs/TFHeatMap.h"

THeatMapCommand::THeatMapCommand(QWidget& owner, const TRecordingSession& session, const TPlaybackController& playback,
                                 const TEnvironmentSettings& settings, const QString& settingsPath)
    : FOwner(owner), FSession(session), FPlayback(playback), FSettings(settings), FSettingsPath(settingsPath)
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
    request.SelectedRange = FPlayback.RangeMode();
    request.RangeStart = FPlayback.RangeStart();
    request.RangeEnd = FPlayback.RangeEnd();
    request.VideoFrame = FSession.VideoFrameAt(FPlayback.CurrentTime(), FPlayback.VideoOffset());
    request.Samples = samples;
    return THeatMapJob::Compose(FSession, FSettings, request).Picture;
}
