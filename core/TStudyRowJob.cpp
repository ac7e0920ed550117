/*
 * Runs one study row: it decides which outputs are due, then reads and analyses the eye data once
 * for the tables and the summary's figures, measures the areas of interest, draws the heat map and
 * exports the video, in that order. Each step first checks the reporter's stop. FResult gathers
 * the files written, the ones kept, the video's result and the measures. Every table passes
 * through Save, which checks its name against the row's inputs and the settings file before
 * writing it.
 */
#include "core/TStudyRowJob.h"

#include "core/TAoiFile.h"
#include "core/TAoiMeasureTable.h"
#include "core/TCommandLineExportJob.h"
#include "core/THeatMapJob.h"
#include "core/TOutputFile.h"
#include "core/TOutputTarget.h"
#include "core/TRecordingSession.h"
#include "core/TStreamText.h"
#include "eyedata/TEventCsvWriter.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationCsvWriter.h"
#include "eyedata/TQualityCsvWriter.h"
#include "eyedata/TRecordingAnalysis.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

TStudyRowJob::TStudyRowJob(const TExportBatchList::TRow& row, const TEnvironmentSettings& settings,
                           const TOptions& options)
    : FRow(row), FSettings(settings), FOptions(options)
{
}

void TStudyRowJob::Run(TJobReporter& reporter)
{
    // Cleared so a second Run does not add to the first one's counts and files.
    FResult = {};
    const TStudyColumns& study = FRow.Study;
    // Every output is weighed before any work starts, so Kept counts each existing file once, even
    // when the run stops early.
    const bool fixations = Due(study.FixationsCsv);
    const bool events = Due(study.EventsCsv);
    const bool quality = Due(study.QualityCsv);
    const bool aoiMetrics = Due(study.AoiMetrics);
    const bool heatMap = Due(study.Heatmap);
    // The video's file is the name the plan derives from the Output option; an empty Output means
    // no video.
    const bool video = Due(FRow.Options.Output.isEmpty() ? QString()
                                                         : TExportPlan::OutputFileName(FRow.Options.Output));
    // The stop latches: once Cancelled is true it stays true, whatever the reporter says later.
    const auto stopped = [this, &reporter] { return FResult.Cancelled = FResult.Cancelled || reporter.Stopping(); };
    // Measuring needs the quality and fixation figures even when no table is due.
    if (!stopped() && (fixations || events || quality || FOptions.Measure))
        Analyse(fixations, events, quality);
    // This comes after Analyse because the area rows are attached to the Measures that Analyse
    // creates.
    if (!stopped() && (aoiMetrics || FOptions.Measure))
        MeasureAreas(aoiMetrics);
    if (heatMap && !stopped())
        DrawHeatMap(reporter);
    if (video && !stopped())
        ExportVideo(reporter);
}

bool TStudyRowJob::Due(const QString& file)
{
    if (file.isEmpty())
        return false;
    // With SkipDone and an existing fixations file, for example, Kept goes to 1 and that table is
    // not written again.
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
    // Without a quality table or a summary, a default TDataQuality stands in and is never written.
    const TDataQuality figures = quality || FOptions.Measure ? analysis.Quality() : TDataQuality();
    if (quality)
        Save(study.QualityCsv, TStreamText::Of([&](std::FILE* out) {
                 TQualityCsvWriter writer(out);
                 writer.WriteHeader();
                 writer.Write(recording.toStdString(), figures);
             }));
    if (FOptions.Measure)
        FResult.Measures = {FRow.Name(), recording, figures, analysis.FixationMeasures(eventList), {}};
}

// Over the row's span, on the player's picture as the window measures them;
// without areas there is nothing to measure, and a table asked for is refused.
void TStudyRowJob::MeasureAreas(bool table)
{
    const QString& recording = FRow.Options.Recording.EyedatFilename;
    const QString areasFile = FRow.Study.AreasFile(recording);
    if (areasFile.isEmpty()) {
        // Only an asked-for table is refused; a row that is only measured simply has no area
        // columns.
        if (table)
            throw std::runtime_error(QStringLiteral("%1 has no areas of interest for %2: give the row an aois "
                                                    "file, or save %3.")
                                         .arg(recording, FRow.Study.AoiMetrics, TAoiFile::SidecarName(recording))
                                         .toStdString());
        return;
    }
    const TAoiSet areas = TAoiFile::Load(areasFile);
    TRecordingSession session;
    session.SetParameters(FRow.Options.Recording);
    session.OpenEyedata();
    std::optional<std::pair<double, double>> range;
    // A range is passed only when the row selects one.
    if (FRow.Options.SelectedRange)
        range = std::pair{double(FRow.Options.RangeStart), double(FRow.Options.RangeEnd)};
    const TAoiMeasures::TResult result = TAoiMeasures::Measure(areas, TAoiMeasures::Input(session, FSettings, range));
    if (table)
        Save(FRow.Study.AoiMetrics, TAoiMeasureTable::Csv(result));
    // Measures exists only when measuring, so areas measured only for the table reach no summary.
    if (FResult.Measures)
        FResult.Measures->Areas = result.Rows;
}

// Over the row's picture, or over the video frame that lines up with the
// start of its span; only the stop reaches the heat map, whose three steps are
// no frames.
void TStudyRowJob::DrawHeatMap(const TJobReporter& reporter)
{
    THeatMapOptions options;
    // Copies the row's recording options into the base part of the heat map options, then sets the
    // heat map's own fields.
    static_cast<TRecordingJobOptions&>(options) = FRow.Options;
    options.Output = FRow.Study.Heatmap;
    if (options.Recording.VideoChosen)
        options.At = std::max(0, (options.SelectedRange ? options.RangeStart : 0) - FRow.Options.VideoOffset);
    THeatMapJob job(options, FSettings, FOptions.SettingsPath);
    // No progress callback is given, but the stop query is passed on, so the heat map can be
    // stopped without reporting frames.
    TJobReporter heatMapReporter({}, [&reporter] { return reporter.Stopping(); });
    job.Run(heatMapReporter);
    // The heat map's own result replaces the flag, and the file counts as written only when that
    // run was not cancelled.
    FResult.Cancelled = job.Result().Cancelled;
    if (!FResult.Cancelled)
        FResult.Written << job.Result().FileName;
}

void TStudyRowJob::ExportVideo(TJobReporter& reporter)
{
    TCommandLineExportJob job(FRow.Options, FSettings, false);
    job.Run(reporter);
    FResult.Video = job.Result();
    // The video's cancel flag likewise replaces the row's.
    FResult.Cancelled = FResult.Video.Cancelled;
}

// Every table of a row goes through here, so they all reach the disk alike.
void TStudyRowJob::Save(const QString& fileName, const QByteArray& text)
{
    // The settings file is added to the row's inputs, so the check also covers the file settings
    // are read from.
    TOutputTarget::Check(fileName, FRow.Inputs() << FOptions.SettingsPath,
                         QStringLiteral("CSV file"));
    TOutputFile::Write(fileName, text);
    // The name is recorded only after Write has returned.
    FResult.Written << fileName;
}
