#include "core/TStudyRowJob.h"

#include "core/TCommandLineExportJob.h"
#include "core/THeatMapJob.h"
#include "core/TOutputFile.h"
#include "core/TOutputTarget.h"
#include "core/TStreamText.h"
#include "eyedata/TEventCsvWriter.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationCsvWriter.h"
#include "eyedata/TQualityCsvWriter.h"
#include "eyedata/TRecordingAnalysis.h"

#include <QFileInfo>

#include <algorithm>

TStudyRowJob::TStudyRowJob(const TExportBatchList::TRow& row, const TEnvironmentSettings& settings,
                           const TOptions& options)
    : FRow(row), FSettings(settings), FOptions(options)
{
}

void TStudyRowJob::Run(TJobReporter& reporter)
{
    FResult = {};
    const TStudyColumns& study = FRow.Study;
    const bool fixations = Due(study.FixationsCsv);
    const bool events = Due(study.EventsCsv);
    const bool quality = Due(study.QualityCsv);
    const bool heatMap = Due(study.Heatmap);
    const bool video = Due(FRow.Options.Output.isEmpty() ? QString()
                                                         : TExportPlan::OutputFileName(FRow.Options.Output));
    const auto stopped = [this, &reporter] { return FResult.Cancelled = FResult.Cancelled || reporter.Stopping(); };
    if (!stopped() && (fixations || events || quality || FOptions.Measure))
        Analyse(fixations, events, quality);
    if (heatMap && !stopped())
        DrawHeatMap(reporter);
    if (video && !stopped())
        ExportVideo(reporter);
}

bool TStudyRowJob::Due(const QString& file)
{
    if (file.isEmpty())
        return false;
    if (FOptions.SkipDone && QFileInfo::exists(file)) {
        ++FResult.Kept;
        return false;
    }
    return true;
}

// One reading of the recording and one search for its fixations serve every table.
void TStudyRowJob::Analyse(bool fixations, bool events, bool quality)
{
    const QString& recording = FRow.Options.Recording.EyedatFilename;
    TEyedatContainer container;
    container.Open(recording.toStdString());
    const TRecordingAnalysis analysis(container, FSettings.FixationDispersion, FSettings.FixationMinDuration);
    const TStudyColumns& study = FRow.Study;
    if (fixations)
        Save(study.FixationsCsv,
             TStreamText::Of([&](std::FILE* out) { TFixationCsvWriter(out).Write(analysis.Fixations()); }));
    const std::vector<TGazeEvent> eventList =
        events || FOptions.Measure ? analysis.Events() : std::vector<TGazeEvent>();
    if (events)
        Save(study.EventsCsv, TStreamText::Of([&](std::FILE* out) { TEventCsvWriter(out).Write(eventList); }));
    const TDataQuality figures = quality || FOptions.Measure ? analysis.Quality() : TDataQuality();
    if (quality)
        Save(study.QualityCsv, TStreamText::Of([&](std::FILE* out) {
                 TQualityCsvWriter writer(out);
                 writer.WriteHeader();
                 writer.Write(recording.toStdString(), figures);
             }));
    if (FOptions.Measure)
        FResult.Measures = {FRow.Name(), recording, figures, analysis.FixationMeasures(eventList)};
}

// Over the row's picture, or over the video frame that lines up with the
// start of its span; only the stop reaches the heat map, whose three steps are
// no frames.
void TStudyRowJob::DrawHeatMap(const TJobReporter& reporter)
{
    THeatMapOptions options;
    static_cast<TRecordingJobOptions&>(options) = FRow.Options;
    options.Output = FRow.Study.Heatmap;
    if (options.Recording.VideoChosen)
        options.At = std::max(0, (options.SelectedRange ? options.RangeStart : 0) - FRow.Options.VideoOffset);
    THeatMapJob job(options, FSettings, FOptions.SettingsPath);
    TJobReporter heatMapReporter({}, [&reporter] { return reporter.Stopping(); });
    job.Run(heatMapReporter);
    FResult.Cancelled = job.Result().Cancelled;
    if (!FResult.Cancelled)
        FResult.Written << job.Result().FileName;
}

void TStudyRowJob::ExportVideo(TJobReporter& reporter)
{
    TCommandLineExportJob job(FRow.Options, FSettings, false);
    job.Run(reporter);
    FResult.Video = job.Result();
    FResult.Cancelled = FResult.Video.Cancelled;
}

// Every table of a row goes through here, so they all reach the disk alike.
void TStudyRowJob::Save(const QString& fileName, const QByteArray& text)
{
    TOutputTarget::Check(fileName, FRow.Options.Recording.Files() << FOptions.SettingsPath,
                         QStringLiteral("CSV file"));
    TOutputFile::Write(fileName, text);
    FResult.Written << fileName;
}
