#pragma once

#include "core/TExportJob.h"
#include "core/TExportOptions.h"

// One export from the command line: the recording and the file its options
// name, drawn with the settings file's drawing over the whole player picture,
// and then, when asked, the table of its areas' measures. Stopped, it
// finishes its file with the frames written so far and writes no table.
class TCommandLineExportJob : public TExportJob
{
public:
    TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings);

    void Run(TJobReporter& reporter) override;
    // The table of measures as written; empty when none was.
    const QString& AoiMetrics() const { return FAoiMetrics; }

private:
    static TRequest Request(const TExportOptions& options, const TEnvironmentSettings& settings);

    TExportOptions FOptions;
    TEnvironmentSettings FSettings;
    QString FAoiMetrics;
};
