#pragma once

#include "core/TOption.h"
#include "core/TRecordingParameters.h"

#include <QStringList>

#include <optional>
#include <vector>

// What `vistrel [RECORDING.eyd] [--video FILE | --picture FILE]
// [--eyedat-size WxH] [--player-size WxH] [--speed X]` asks for.
struct TCommandLineOptions
{
    bool Help = false;
    bool Version = false;
    // Sizes not named keep their defaults.
    TRecordingParameters Recording;
    // One of the playback speeds offered.
    std::optional<double> Speed;
    // Lets the libraries' own log lines reach the terminal.
    bool Verbose = false;

    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TCommandLineOptions Parse(const QStringList& arguments);
    static QString Usage();
    static const std::vector<TOption<TCommandLineOptions>>& Options();
    // The names of those options, which the usage of the window describes.
    static QStringList Names();
    // Whether `arguments`, of any command, ask for the libraries' log lines;
    // the program sets them up before anything else.
    static bool VerboseGiven(const QStringList& arguments);
    // --verbose as a command without a window takes it: already applied.
    template <typename TJob> static TOption<TJob> VerboseOption()
    {
        return {Option(VerboseName), [](TJob&, const QString&, const QString&) {}};
    }

    // A job's options, and the window's that `command` (a job without a
    // window) does not take, each refused with its reason.
    template <typename TJob>
    static std::vector<TOption<TJob>> ForJob(std::vector<TOption<TJob>> options, const QString& command)
    {
        const QString together = QStringLiteral("--help and --version do not go with %1.").arg(command);
        options.push_back(TOption<TJob>::Refused(Option(QStringLiteral("--help")), together));
        options.push_back(TOption<TJob>::Refused(Option(QStringLiteral("--version")), together));
        options.push_back(TOption<TJob>::Refused(Option(QStringLiteral("--speed")),
                                                 QStringLiteral("--speed does not go with %1.").arg(command)));
        options.push_back(VerboseOption<TJob>());
        return options;
    }

    static const QString VerboseName;

private:
    static const TOptionDeclaration& Option(const QString& name);
};
