#include "core/TCommandLineExportJob.h"

#include "core/TCalibrationRules.h"
#include "core/TRecordingOpener.h"

#include <stdexcept>

TCommandLineExportJob::TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings)
    : FOptions(options), FRecording(TRecordingOpener::Parameters(options))
{
    FInput.Settings = settings;
    if (options.FrameRate)
        FInput.Settings.FrameRate = *options.FrameRate;
}

TExportEngine::TResult TCommandLineExportJob::Run(const std::function<void(int, int)>& onProgress,
                                                  const std::function<bool()>& stopRequested)
{
    OpenRecording();
    OpenBackground();
    FAviWriter.SetCompression(FOptions.Codec, FOptions.PlayerSize.width(), FOptions.PlayerSize.height());
    TExportEngine engine;
    engine.Compose = [this](QImage& picture, int index, int videoFrame) {
        TExportEngine::ComposeFrame(FComposer, picture, index, videoFrame, FInput, nullptr);
    };
    QObject::connect(&engine, &TExportEngine::Progress, &engine, [&](int, int frame, int frameCount) {
        if (onProgress)
            onProgress(frame, frameCount);
        if (stopRequested && stopRequested())
            engine.Cancel();
    });
    return engine.Run(FAviWriter, Job());
}

void TCommandLineExportJob::OpenRecording()
{
    TRecordingOpener::OpenEyedata(FRecording, FEyedatContainer);
    FInput.Eyedata = &FEyedatContainer;
    FInput.Calibration = TCalibrationRules::WholePicture(FRecording.PlayerSize);
}

// Unlike the window, which goes on without a background that fails, the
// command line stops: the person asked for that background by name.
void TCommandLineExportJob::OpenBackground()
{
    TRecordingOpener::OpenBackground(FRecording, FAviReader, FPicture);
    if (FRecording.VideoChosen)
        FInput.Video = &FAviReader;
    if (FRecording.BitmapChosen)
        FInput.Picture = &FPicture;
}

TExportEngine::TJob TCommandLineExportJob::Job() const
{
    TExportEngine::TJob job;
    job.FileName = FOptions.Output;
    job.PlayerSize = FOptions.PlayerSize;
    job.Quality = FOptions.Quality;
    job.Inputs = FRecording.Files();
    TExportPlan::TInput& plan = job.Plan;
    plan.EyeFPS = FEyedatContainer.FPS();
    plan.Count = FEyedatContainer.Count();
    plan.FrameRate = FInput.Settings.FrameRate;
    plan.SelectedRange = FOptions.SelectedRange;
    plan.RangeStart = FOptions.RangeStart;
    plan.RangeEnd = FOptions.RangeEnd;
    plan.AviEnabled = FInput.Video != nullptr;
    if (plan.AviEnabled) {
        plan.VideoFPS = FAviReader.FPS();
        plan.VideoFrameRate = FAviReader.FrameRate();
    }
    return job;
}
