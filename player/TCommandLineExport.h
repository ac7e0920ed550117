#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TExportEngine.h"
#include "core/TExportOptions.h"
#include "core/TJobReporter.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

// `vistrel --export OUT.avi RECORDING.eyd [--video FILE | --picture FILE]
// [--eyedat-size WxH] [--player-size WxH] [--range START-END] [--fps N]
// [--codec FOURCC] [--quality NAME] [--fixations] [--timecode]`: what the export without a window asks for.
class TCommandLineExport
{
public:
    using TOptions = TExportOptions;

    static bool IsExportCommand(const QStringList& arguments);
    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TOptions Parse(const QStringList& arguments);
    static QString Usage();
    // The export's options, and the window's that it refuses.
    static const std::vector<TOption<TOptions>>& Options();
    // "[#####.....]  50% (150/300)" for `done` of `total` frames.
    static QString ProgressBar(int done, int total, int width = 30);

    // Runs the export that the arguments ask for with the settings file at
    // `settingsPath`: the progress bar, warnings and "Error: %s" go to `err`,
    // the file written to `out`. Returns the exit code: 0 done, 1 failed, 2
    // bad arguments, 3 done from damaged input (TCommandLineFrontEnd::PartialExitCode), 128 + the
    // signal when a signal stopped it (TInterruptSignals; the file then holds
    // the frames written so far).
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);

    // Makes a job that writes a video with the settings, runs it with the reporter and gives what it wrote.
    using TVideoJob =
        std::function<TExportEngine::TResult(const TEnvironmentSettings& settings, TJobReporter& reporter)>;
    // Runs such a job as Run runs the export, once its arguments are read:
    // the same progress, messages and exit codes.
    static int RunVideoJob(const TVideoJob& job, const QString& settingsPath, std::FILE* out, std::FILE* err);
};
