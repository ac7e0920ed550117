#pragma once

#include "core/TAoiMeasures.h"
#include "core/TAoiMetricsOptions.h"
#include "core/TEnvironmentSettings.h"
#include "core/TJob.h"
#include "core/TRecordingSession.h"

#include <QStringList>

// The measures of a recording's areas of interest written as tables: the
// command line's --aoi-metrics, and the aoi_metrics of an export or a batch
// list's row. It opens the recording as an export does, so the fixations
// lie where the export draws the trail, and writes each table whole under a
// temporary name, refusing to write over anything it reads.
class TAoiMetricsJob : public TJob
{
public:
    struct TResult
    {
        TAoiMeasures::TResult Measures;
        QStringList Written; // the tables, in the order written
        bool Cancelled = false;
    };

    // `settingsPath` names the settings file read, which is never written over.
    TAoiMetricsJob(const TAoiMetricsOptions& options, const TEnvironmentSettings& settings,
                   const QString& settingsPath);

    // Opens the recording, measures and writes: three steps, with a stop
    // looked for before each.
    void Run(TJobReporter& reporter) override;
    const TResult& Result() const { return FResult; }

    // Refuses a table's target that is one of `inputs` or a folder.
    static void RefuseTarget(const QString& fileName, const QStringList& inputs);
    // Writes `table` whole under a temporary name beside `fileName`, then
    // renames it, after refusing the target as above.
    static void Save(const QString& fileName, const QByteArray& table, const QStringList& inputs);

private:
    void CheckRange() const;
    QStringList Inputs() const;

    TAoiMetricsOptions FOptions;
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    TRecordingSession FSession;
    TResult FResult;
};
