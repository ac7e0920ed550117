#include "core/TCommandLineExportJob.h"

#include <stdexcept>

TCommandLineExportJob::TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings)
    : FOptions(options), FSettings(settings)
{
    FSession.SetParameters(TRecordingSession::Parameters(options));
    FSession.SetRange(options.RangeStart, options.RangeEnd);
    if (options.FrameRate)
        FSettings.FrameRate = *options.FrameRate;
}

TExportEngine::TResult TCommandLineExportJob::Run(const std::function<void(int, int)>& onProgress,
                                                  const std::function<bool()>& stopRequested)
{
    // Unlike the window, which goes on without a background that fails, the
    // command line stops: the person asked for that background by name.
    FSession.OpenEyedata();
    FSession.OpenBackground(TFrameAccess::OneWay);
    const TCompositionInput input = FSession.CompositionInput(FSettings, FOptions.Fixations);
    FAviWriter.SetCompression(FOptions.Codec, FOptions.PlayerSize.width(), FOptions.PlayerSize.height());
    TExportEngine engine;
    engine.Compose = [this, &input](QImage& picture, int index, int videoFrame) {
        TExportEngine::ComposeFrame(FComposer, picture, index, videoFrame, input, nullptr);
    };
    QObject::connect(&engine, &TExportEngine::Progress, &engine, [&](int, int frame, int frameCount) {
        if (onProgress)
            onProgress(frame, frameCount);
        if (stopRequested && stopRequested())
            engine.Cancel();
    });
    return engine.Run(FAviWriter, Job());
}

TExportEngine::TJob TCommandLineExportJob::Job() const
{
    TExportEngine::TJob job;
    job.FileName = FOptions.Output;
    job.PlayerSize = FOptions.PlayerSize;
    job.Quality = FOptions.Quality;
    job.Inputs = FSession.Parameters().Files();
    job.Timecode = FOptions.Timecode;
    job.Plan = FSession.ExportPlan(FSettings.FrameRate, FOptions.SelectedRange);
    return job;
}
