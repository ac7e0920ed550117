#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TExportBatchList.h"
#include "core/TExportEngine.h"
#include "core/TJob.h"
#include "core/TStudySummary.h"

#include <QStringList>

#include <optional>

class TEyedatContainer;

// One row of a study's list as a job: the analyses it names (fixations,
// events, quality, areas of interest, heat map), then its video, each file
// written whole under a temporary name, so a file under its final name is a
// finished one. Asked to skip what is done, it leaves an output that exists as
// it is; asked to measure, it also takes the recording's figures for the
// summary. Only the video's frames are reported as progress. Stopped, the
// video in hand leaves no file (an earlier one of that name stays), so a later
// run sees the row as not done.
class TStudyRowJob : public TJob
{
public:
    struct TOptions
    {
        QString SettingsPath; // read, so never written over
        bool SkipDone = false;
        bool Measure = false;
    };

    struct TResult
    {
        QStringList Written; // the analyses written, in order
        int Kept = 0;        // outputs left as they were, being done
        TExportEngine::TResult Video;
        bool Cancelled = false;
        std::optional<TStudySummary::TRecording> Measures;

        // Every output existed, so nothing was written.
        bool Skipped() const { return Kept > 0 && Written.isEmpty() && Video.FileName.isEmpty(); }
    };

    TStudyRowJob(const TExportBatchList::TRow& row, const TEnvironmentSettings& settings, const TOptions& options);

    void Run(TJobReporter& reporter) override;
    const TResult& Result() const { return FResult; }

private:
    // Whether `file` is to be written: not when it is done and done files are skipped.
    bool Due(const QString& file);
    void Analyse(bool fixations, bool events, bool quality);
    void MeasureAreas(bool table);
    void DrawHeatMap(const TJobReporter& reporter);
    void ExportVideo(TJobReporter& reporter);
    void Save(const QString& fileName, const QByteArray& text);

    TExportBatchList::TRow FRow;
    TEnvironmentSettings FSettings;
    TOptions FOptions;
    TResult FResult;
};
