#pragma once

#include "core/TExportEngine.h"
#include "core/TExportOptions.h"
#include "core/TFrameComposer.h"
#include "core/TRecordingSession.h"
#include "video/TAviWriter.h"

#include <functional>

// One export from the command line: opens the recording and its background as
// the Open command does, and writes them through the export engine with the
// composition of Save As.
class TCommandLineExportJob
{
public:
    TCommandLineExportJob(const TExportOptions& options, const TEnvironmentSettings& settings);

    // Throws std::runtime_error with the message for "Error: %s". `stopRequested`
    // is asked before each frame; once it answers true the file is finished
    // with the frames written so far.
    TExportEngine::TResult Run(const std::function<void(int frame, int frameCount)>& onProgress,
                               const std::function<bool()>& stopRequested);

private:
    TExportEngine::TJob Job() const;

    TExportOptions FOptions;
    TEnvironmentSettings FSettings;
    TRecordingSession FSession;
    TAviWriter FAviWriter;
    TFrameComposer FComposer;
};
