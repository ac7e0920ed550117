#include "core/TCommandLineExportJob.h"

#include "core/TAoiMetricsJob.h"

TCommandLineExportJob::TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings)
    : TExportJob(Request(options, settings)), FOptions(options), FSettings(settings)
{
    options.CheckAois();
}

void TCommandLineExportJob::Run(TJobReporter& reporter)
{
    FAoiMetrics.clear();
    TExportJob::Run(reporter);
    if (FOptions.AoiMetrics.isEmpty() || Result().Cancelled)
        return;
    TAoiMetricsOptions metrics;
    static_cast<TRecordingJobOptions&>(metrics) = FOptions;
    metrics.Output = FOptions.AoiMetrics;
    metrics.Aois = FOptions.Aois;
    // Its progress is the export's; the table takes a moment beside the video.
    TJobReporter quiet;
    TAoiMetricsJob job(metrics, FSettings, {});
    job.Run(quiet);
    FAoiMetrics = metrics.Output;
}

// Unlike the window, which goes on without a background that fails, the
// command line stops: the person asked for that background by name.
TExportJob::TRequest TCommandLineExportJob::Request(const TExportOptions& options, const TEnvironmentSettings& settings)
{
    TRequest request;
    request.Recording = options.Recording;
    request.SelectedRange = options.SelectedRange;
    request.RangeStart = options.RangeStart;
    request.RangeEnd = options.RangeEnd;
    request.Settings = settings;
    if (options.FrameRate)
        request.Settings.FrameRate = *options.FrameRate;
    request.ScanPath = options.Fixations;
    request.Aois = options.Aois.Set;
    request.FileName = options.Output;
    request.Codec = options.Codec;
    request.Quality = options.Quality;
    request.Timecode = options.Timecode;
    request.KeepWhenStopped = true;
    return request;
}
