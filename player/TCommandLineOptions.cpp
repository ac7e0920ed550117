/*
 * Builds the option table of the player started with a recording. The recording parameters come
 * first, redirected into the Recording member, followed by --speed, --help, --version and
 * --verbose. The table is made once and shared by Parse, Usage, Names and Option. Parse fills a
 * TCommandLineOptions and refuses options that come without a recording to open.
 */
#include "player/TCommandLineOptions.h"

#include "core/TOptionParser.h"
#include "core/TOptionValue.h"
#include "core/TScaledClock.h"

#include <algorithm>
#include <stdexcept>

namespace {
using TOptions = TCommandLineOptions;

// Sets the bool member named by `on`; the value text is ignored, since a switch takes none.
TOption<TOptions> Switch(const QString& name, const QString& alias, const QString& help, bool TOptions::*on)
{
    return {{.Name = name, .Alias = alias, .Kind = TOptionDeclaration::Switch, .Help = help, .Informational = true},
            [on](TOptions& options, const QString&, const QString&) { options.*on = true; }};
}

std::vector<TOption<TOptions>> PlayerOptions()
{
    // Within lets the recording's own options write into options.Recording, so the player reuses
    // their parsing and help unchanged.
    std::vector<TOption<TOptions>> options = TOption<TOptions>::Within(
        TRecordingParameters::Options(), [](TOptions& options) -> TRecordingParameters& { return options.Recording; });
    const std::vector<TOption<TOptions>> own{
        {{.Name = QStringLiteral("--speed"),
          .ValueName = QStringLiteral("X"),
          .Help = QStringLiteral("play at %1 times real time (default %2)")
                      .arg(TOptionValue::Listed(TScaledClock::Speeds))
                      .arg(TScaledClock::Speeds[TScaledClock::NormalSpeed])},
         [](TOptions& options, const QString& subject, const QString& text) {
             // The value is read against the same TScaledClock::Speeds array that the help line
             // lists, so the help and the accepted values stay in step.
             options.Speed = TOptionValue::OneOf(subject, text, TScaledClock::Speeds);
         }},
        Switch(QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("show this text and exit"),
               &TOptions::Help),
        Switch(QStringLiteral("--version"), {}, QStringLiteral("show the version and exit"), &TOptions::Version),
        {{.Name = TOptions::VerboseName,
          .Kind = TOptionDeclaration::Switch,
          .Help = QStringLiteral("let FFmpeg, libx264 and Qt write their own log lines\n"
                                 "to the terminal (with every command)")},
         [](TOptions& options, const QString&, const QString&) { options.Verbose = true; }},
    };
    options.insert(options.end(), own.begin(), own.end());
    return options;
}
} // namespace

const QString TCommandLineOptions::VerboseName = QStringLiteral("--verbose");

bool TCommandLineOptions::VerboseGiven(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, VerboseName);
}

const std::vector<TOption<TCommandLineOptions>>& TCommandLineOptions::Options()
{
    static const std::vector<TOption<TOptions>> options = PlayerOptions();
    return options;
}

QStringList TCommandLineOptions::Names()
{
    QStringList names;
    for (const TOption<TOptions>& option : Options())
        names << option.Name;
    return names;
}

const TOptionDeclaration& TCommandLineOptions::Option(const QString& name)
{
    return *TOptionParser::Find(TOptionParser::Declarations(Options()), name);
}

TCommandLineOptions TCommandLineOptions::Parse(const QStringList& arguments)
{
    TCommandLineOptions options;
    const QStringList given = TOptionParser::Parse(arguments, Options(), options);
    // Names starting with '-' count as options; other entries are ignored here.
    const bool optionGiven =
        std::any_of(given.begin(), given.end(), [](const QString& name) { return name.startsWith(QLatin1Char('-')); });
    // "--speed 2" given alone throws here, while a bare recording, --help, --version or no
    // arguments at all pass.
    if (options.Recording.EyedatFilename.isEmpty() && !options.Help && !options.Version && optionGiven)
        throw std::runtime_error("Name the recording (an .eyd file) to open with these options.");
    return options;
}

QString TCommandLineOptions::Usage()
{
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), TOptionParser::Declarations(Options())) +
           QStringLiteral("\n"
                          "\n"
                          "Plays an eye-tracker recording with its gaze trail over a scene video or a\n"
                          "still picture.\n"
                          "\n") +
           TOptionParser::Lines(TOptionParser::Declarations(Options()));
}
