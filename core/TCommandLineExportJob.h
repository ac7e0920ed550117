#pragma once

#include "core/TExportJob.h"
#include "core/TExportOptions.h"

// One export from the command line: the recording and the file its options
// name, drawn with the settings file's drawing over the whole player picture.
// Stopped, it finishes its file with the frames written so far.
class TCommandLineExportJob : public TExportJob
{
public:
    TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings);

private:
    static TRequest Request(const TExportOptions& options, const TEnvironmentSettings& settings);
};
