#include "player/TCommandLineHeatMap.h"

#include "core/THeatMap.h"
#include "core/THeatMapJob.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/TFixationDetector.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"
#include "player/TOptionWords.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <stdexcept>
#include <utility>

namespace {

const QString HeatMapOption = QStringLiteral("--heatmap");

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

int ParseWholeNumber(const QString& option, const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,9}$"));
    if (!pattern.match(text).hasMatch())
        Fail(QStringLiteral("%1 expects a whole number, not '%2'.").arg(option, text));
    return text.toInt();
}

double ParseSigma(const QString& text)
{
    bool ok = false;
    const double sigma = text.toDouble(&ok);
    if (!ok || !(sigma >= THeatMap::MinSigma && sigma <= THeatMap::MaxSigma))
        Fail(QStringLiteral("--sigma expects a number of pixels from %1 to %2, not '%3'.")
                 .arg(THeatMap::MinSigma)
                 .arg(THeatMap::MaxSigma)
                 .arg(text));
    return sigma;
}

// Takes the heat map's own options out of `rest`, leaving a recording with its
// background and sizes to be read as the player reads them.
THeatMapOptions TakeHeatMapOptions(QStringList& rest)
{
    THeatMapOptions options;
    bool heatMapSeen = false;
    for (qsizetype i = 0; i < rest.size();) {
        const QString word = rest[i];
        if (word == QLatin1String("--"))
            break;
        if (TOptionWords::TakeJobOption(rest, i, HeatMapOption, heatMapSeen, options))
            continue;
        if (TOptionWords::IsOption(word, QStringLiteral("--at"))) {
            options.At =
                ParseWholeNumber(QStringLiteral("--at"), TOptionWords::TakeValue(rest, i, QStringLiteral("--at")));
        } else if (TOptionWords::IsOption(word, QStringLiteral("--sigma"))) {
            options.Sigma = ParseSigma(TOptionWords::TakeValue(rest, i, QStringLiteral("--sigma")));
        } else if (TOptionWords::IsOption(word, QStringLiteral("--dispersion"))) {
            options.Dispersion = ParseWholeNumber(QStringLiteral("--dispersion"),
                                                  TOptionWords::TakeValue(rest, i, QStringLiteral("--dispersion")));
        } else if (TOptionWords::IsOption(word, QStringLiteral("--min-duration"))) {
            options.MinDuration = ParseWholeNumber(QStringLiteral("--min-duration"),
                                                   TOptionWords::TakeValue(rest, i, QStringLiteral("--min-duration")));
        } else if (word == QLatin1String("--samples")) {
            rest.removeAt(i);
            options.Samples = true;
        } else {
            ++i;
        }
    }
    return options;
}

void ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}

} // namespace

bool TCommandLineHeatMap::IsHeatMapCommand(const QStringList& arguments)
{
    return TOptionWords::Given(arguments, HeatMapOption);
}

THeatMapOptions TCommandLineHeatMap::Parse(const QStringList& arguments)
{
    QStringList rest = arguments;
    THeatMapOptions options = TakeHeatMapOptions(rest);
    if (options.Output.trimmed().isEmpty())
        Fail(QStringLiteral("--heatmap needs the name of the PNG file to write."));
    TFixationDetector::CheckLimits(options.Dispersion.value_or(TFixationDetector::DefaultDispersion),
                                   options.MinDuration.value_or(TFixationDetector::DefaultMinDuration));
    const TCommandLineOptions recording = TCommandLineOptions::Parse(rest);
    if (recording.Help || recording.Version)
        Fail(QStringLiteral("--help and --version do not go with --heatmap."));
    if (recording.Recording.isEmpty())
        Fail(QStringLiteral("Name the recording (an .eyd file) to make the heat map of."));
    // A video has many pictures: the heat map needs to be told which one.
    if ((recording.Background == TBackgroundKind::Video) != options.At.has_value())
        Fail(QStringLiteral("--video and --at go together: --at names the time of the video's frame to draw over."));
    recording.ApplyTo(options);
    return options;
}

QString TCommandLineHeatMap::Usage()
{
    return QStringLiteral("Usage: vistrel --heatmap OUT.png RECORDING.eyd [--picture FILE | --video FILE --at MS]\n"
                          "               [--eyedat-size WxH] [--player-size WxH] [--range START-END]\n"
                          "               [--sigma PX] [--samples] [--dispersion D] [--min-duration MS]\n"
                          "\n"
                          "Writes a heat map of where the gaze rested as a PNG picture: the background at\n"
                          "the player size, the density of gaze over it in the viridis colours, and a\n"
                          "colour bar whose scale is in milliseconds of gaze per square pixel.\n"
                          "\n"
                          "  --heatmap OUT.png    the picture to write\n"
                          "  --at MS              with --video, the time of the frame to draw over\n"
                          "  --range START-END    only this span, in milliseconds (default: all)\n"
                          "  --sigma PX           the spread of each point in player pixels, 0.5..200\n"
                          "                       (default: a thirtieth of the player width)\n"
                          "  --samples            weight every sample with a pupil by its duration\n"
                          "                       (default: every fixation by its duration)\n"
                          "  --dispersion D       a fixation's largest width + height in eye data units\n"
                          "  --min-duration MS    a fixation's shortest duration (defaults: the settings')\n");
}

int TCommandLineHeatMap::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    THeatMapOptions options;
    try {
        options = Parse(arguments);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        std::fprintf(err, "\n%s", qPrintable(Usage()));
        return 2;
    }
    try {
        TEnvironmentSettings settings;
        TMrudList mruds;
        TSettingsFile(settingsPath).Read(settings, mruds);
        THeatMapJob job(options, settings, settingsPath);
        TJobReporter reporter({}, [] { return TInterruptSignals::Received() != 0; });
        job.Run(reporter);
        const THeatMapJob::TResult& result = job.Result();
        if (result.Cancelled) {
            std::fprintf(err, "Interrupted; no heat map written.\n");
            return 128 + TInterruptSignals::Received();
        }
        if (result.Points == 0)
            std::fprintf(err, "Note: no valid gaze in the recording or range; the heat map shows the background "
                              "alone.\n");
        std::fprintf(out, "Wrote the heat map of %d %s (sigma %s px) to %s\n", result.Points,
                     options.Samples ? "samples" : "fixations", qPrintable(QString::number(result.Sigma, 'g', 4)),
                     qPrintable(result.FileName));
        return 0;
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        return 1;
    }
}

int TCommandLineHeatMap::Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    return Run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}
