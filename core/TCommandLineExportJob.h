#pragma once

#include "core/TExportJob.h"
#include "core/TExportOptions.h"

// One export from the command line: the recording and the file its options
// name, drawn with the settings file's drawing over the whole player picture.
// Stopped, it finishes its file with the frames written so far, unless asked
// to leave no file then (a study's row, whose finished files mark it done).
class TCommandLineExportJob : public TExportJob
{
public:
    TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings,
                          bool keepWhenStopped = true);

private:
    static TRequest Request(const TExportOptions& options, const TEnvironmentSettings& settings,
                            bool keepWhenStopped);
};
