/*
 * Runs a group export over one video. The constructor lets an optional frame rate override the
 * settings for this job. Run reads the list, opens the group at the player's size, checks the
 * range, builds the composer and the writer's compression, then fills the export request and hands
 * the composer to the engine as its Compose step. The group is opened first, since the range
 * check, the composer and the plan all read it.
 */
#include "core/TSwarmJob.h"

#include "core/TSwarmComposer.h"

#include <stdexcept>

TSwarmJob::TSwarmJob(const TSwarmOptions& options, const TEnvironmentSettings& settings)
    : FOptions(options), FSettings(settings)
{
    if (options.FrameRate)
        FSettings.FrameRate = *options.FrameRate;
}

void TSwarmJob::Run(TJobReporter& reporter)
{
    const TExportBatchList list = TExportBatchList::Read(FOptions.List);
    const QSize size = FOptions.Recording.PlayerSize;
    FGroup.Open(list.Rows(), FOptions.Recording.AVIVideoFilename, size);
    CheckRange();
    TSwarmComposer composer(FGroup, FSettings, FOptions.TrailMs);
    FWriter.SetCompression(FOptions.Codec, size.width(), size.height());
    TExportEngine::TRequest request;
    request.FileName = FOptions.Output;
    request.Plan = FGroup.ExportPlan(FSettings.FrameRate, FOptions.SelectedRange, FOptions.RangeStart, FOptions.RangeEnd);
    request.PlayerSize = size;
    request.Quality = FOptions.Quality;
    // The group's files and the list itself are passed as the request's inputs.
    request.Inputs = FGroup.Files() << FOptions.List;
    TExportEngine engine;
    // The composer is captured by reference; it lives until Run returns, after the engine has
    // finished.
    engine.Compose = [&composer](QImage& picture, int time, int videoFrame) {
        composer.Draw(picture, time, videoFrame);
    };
    FResult = engine.Run(FWriter, request, reporter);
}

// A span that is not all within the video would draw frames of nothing.
void TSwarmJob::CheckRange() const
{
    const int length = FGroup.Length();
    // With a video of 60000 ms, a start of 60000 or an end of 60001 is refused, while an end of
    // 60000 is accepted.
    if (FOptions.SelectedRange && (FOptions.RangeStart >= length || FOptions.RangeEnd > length))
        throw std::runtime_error(QStringLiteral("The range %1-%2 ms lies outside the video, which spans 0-%3 ms.")
                                     .arg(FOptions.RangeStart)
                                     .arg(FOptions.RangeEnd)
                                     .arg(length)
                                     .toStdString());
}
