#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TJobReporter.h"
#include "core/TOptionParser.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <functional>
#include <type_traits>

// What every command of `vistrel` without a window does alike: it runs with
// the offscreen platform and the interrupt signals caught, reads its
// arguments, shows refused ones as "Error: %s" with a hint and exit code 2,
// shows a failure as "Error: %s" with exit code 1, reads the settings file,
// stops between steps when a signal asks and then ends with 128 + the signal.
// Each command gives only what differs: its options, its usage and its job.
class TCommandLineFrontEnd
{
public:
    // A command run with the arguments after the program name and the settings
    // file at `settingsPath`: what was written goes to `out`, progress and
    // messages to `err`. Returns the exit code.
    using TRun = int (*)(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);

    static constexpr int Failed = 1;
    static constexpr int BadArguments = 2;
    // The exit code of a job that wrote its file from a recording or a video
    // read only in part; its warnings say what is missing.
    static constexpr int PartialExitCode = 3;

    // For main(), before any application object exists: needs no display.
    // Installs the signal handlers of TInterruptSignals and runs `run` with the
    // settings file beside the program.
    static int Main(int argc, char** argv, TRun run);

    // Reads the arguments with `parse`, then runs `work` with what it read.
    // Refused arguments show "Error: %s" and `hint()` on `err` and give
    // BadArguments; what `work` throws shows "Error: %s" and gives Failed.
    template <typename TOptions>
    static int Run(const QStringList& arguments, std::FILE* err, TOptions (*parse)(const QStringList&),
                   QString (*hint)(), const std::type_identity_t<std::function<int(const TOptions&)>>& work)
    {
        TOptions options;
        try {
            options = parse(arguments);
        } catch (const std::exception& e) {
            ShowError(err, e.what());
            std::fputs(qPrintable(hint()), err);
            return BadArguments;
        }
        try {
            return work(options);
        } catch (const std::exception& e) {
            ShowError(err, e.what());
            return Failed;
        }
    }
    // The hint after refused arguments of most commands: where help is.
    static QString TryHelp();
    // The hint after refused arguments of a command that shows its usage then.
    template <QString (*usage)()> static QString UsageHint() { return QStringLiteral("\n") + usage(); }

    // "Usage: vistrel" with the synopsis of `options`, `description`, a line
    // for each option, and `epilogue` after an empty line when there is one.
    static QString Usage(const TOptionParser::TDeclarations& options, const QString& description,
                         const QString& epilogue = QString());

    // The drawing and export settings of the file at `settingsPath`, or the
    // defaults without one. Throws std::runtime_error.
    static TEnvironmentSettings ReadSettings(const QString& settingsPath);
    // A reporter that asks the job to stop once a signal has come.
    static TJobReporter Reporter(TJobReporter::TProgress onProgress = {});
    // 128 + the signal that stopped the job.
    static int InterruptedExitCode();

    static void ShowError(std::FILE* err, const char* message);
    // Each warning on a line of its own, after "Warning: ".
    static void ShowWarnings(std::FILE* err, const QStringList& warnings);
};
