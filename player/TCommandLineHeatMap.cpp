/*
 * Runs the heat map command without a window. Run parses the arguments into THeatMapOptions and
 * reads the settings. Then, by options.IsGroup(), it sends the work either to THeatMapJob for one
 * recording or to TGroupHeatMapJob for a group. Each path runs its job with a reporter that only
 * watches for signals, then prints one summary line to out and notes to err. Refused arguments are
 * answered with the full usage text rather than a short hint.
 */
#include "player/TCommandLineHeatMap.h"

#include "core/TGroupHeatMapJob.h"
#include "core/THeatMapJob.h"
#include "core/TOptionParser.h"
#include "player/TCommandLineFrontEnd.h"
#include "player/TCommandLineOptions.h"

namespace {
const QString HeatMapOption = QStringLiteral("--heatmap");
} // namespace

const std::vector<TOption<THeatMapOptions>>& TCommandLineHeatMap::Options()
{
    // Built once on the first call and shared by Parse and Usage.
    static const std::vector<TOption<THeatMapOptions>> options =
        TCommandLineOptions::ForJob(THeatMapOptions::Options(), HeatMapOption);
    return options;
}

bool TCommandLineHeatMap::IsHeatMapCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, HeatMapOption);
}

THeatMapOptions TCommandLineHeatMap::Parse(const QStringList& arguments)
{
    THeatMapOptions options;
    TOptionParser::Parse(arguments, Options(), options);
    // Check runs after every argument is read, so a bad combination throws into the front end's
    // bad-argument path and exits with 2 rather than 1.
    options.Check();
    return options;
}

QString TCommandLineHeatMap::Usage()
{
    return TCommandLineFrontEnd::Usage(
        TOptionParser::Declarations(Options()),
        QStringLiteral("Writes a heat map of where the gaze rested as a PNG picture: the background at\n"
                       "the player size or --size, the density of gaze over it in the viridis\n"
                       "colours, and a colour bar whose scale is in milliseconds of gaze per square\n"
                       "pixel.\n"
                       "Several recordings, or lists of them, make one map of the group: each\n"
                       "participant weighs the same, the scale in percent of a participant's gaze per\n"
                       "square pixel, unless --pooled. With --minus, the map shows the first group\n"
                       "minus the second: red where the first looked more, blue where less.\n"),
        QStringLiteral("The exit code is 3 when the picture was written from a recording or video\n"
                       "that could be read only in part (the warnings say what is missing).\n"
                       "Ctrl+C (or SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) before the picture is written\n"
                       "stops without writing it (exit code 128 + the signal); a second Ctrl+C stops\n"
                       "at once, dropping a picture being written.\n"));
}

namespace {

int Interrupted(std::FILE* err)
{
    // A cancelled job prints this instead of a summary line, since nothing was written.
    std::fprintf(err, "Interrupted; no heat map written.\n");
    return TCommandLineFrontEnd::InterruptedExitCode();
}

const char* PointsName(const THeatMapOptions& options)
{
    return options.Samples ? "samples" : "fixations";
}

QString SigmaText(double sigma)
{
    // Four significant digits: 12.3456 prints as 12.35, and 40 prints as 40.
    return QString::number(sigma, 'g', 4);
}

int RunSingle(const THeatMapOptions& options, const TEnvironmentSettings& settings, const QString& settingsPath,
              TJobReporter& reporter, std::FILE* out, std::FILE* err)
{
    THeatMapJob job(options, settings, settingsPath);
    job.Run(reporter);
    const THeatMapJob::TResult& result = job.Result();
    if (result.Cancelled)
        return Interrupted(err);
    // Zero points gives only a note: the picture with the background alone is still written, and
    // the exit code stays 0 unless warnings came.
    if (result.Points == 0)
        std::fprintf(err, "Note: no valid gaze in the recording or range; the heat map shows the background "
                          "alone.\n");
    std::fprintf(out, "Wrote the heat map of %d %s (sigma %s px) to %s\n", result.Points, PointsName(options),
                 qPrintable(SigmaText(result.Sigma)), qPrintable(result.FileName));
    TCommandLineFrontEnd::ShowWarnings(err, result.Warnings);
    // Any warning turns success into the partial code 3.
    return result.Warnings.isEmpty() ? 0 : TCommandLineFrontEnd::PartialExitCode;
}

int RunGroup(const THeatMapOptions& options, const TEnvironmentSettings& settings, const QString& settingsPath,
             TJobReporter& reporter, std::FILE* out, std::FILE* err)
{
    TGroupHeatMapJob job(options, settings, settingsPath);
    job.Run(reporter);
    const TGroupHeatMapJob::TResult& result = job.Result();
    if (result.Cancelled)
        return Interrupted(err);
    // The recordings without gaze are named together in one note, and its wording follows
    // --pooled, since only equal weighting leaves them out of the map.
    if (!result.WithoutGaze.isEmpty())
        std::fprintf(err, "Note: no valid gaze in the range of %s; %s.\n",
                     qPrintable(result.WithoutGaze.join(QStringLiteral(", "))),
                     options.Pooled ? "they add nothing" : "with equal weights they are left out");
    // With --minus the line counts both groups, as in "difference heat map of 12 minus 10
    // participants".
    const QString participants = options.MinusGiven
                                     ? QStringLiteral("difference heat map of %1 minus %2 participants")
                                           .arg(result.Participants)
                                           .arg(result.MinusParticipants)
                                     : QStringLiteral("group heat map of %1 participants").arg(result.Participants);
    std::fprintf(out, "Wrote the %s (%d %s, sigma %s px) to %s\n", qPrintable(participants), result.Points,
                 PointsName(options), qPrintable(SigmaText(result.Sigma)), qPrintable(result.FileName));
    return 0;
}

} // namespace

int TCommandLineHeatMap::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    const auto draw = [&](const THeatMapOptions& options) {
        // The settings are read inside the work function, so a settings file that cannot be read
        // exits with 1, after the arguments were accepted.
        const TEnvironmentSettings settings = TCommandLineFrontEnd::ReadSettings(settingsPath);
        // There is no progress callback: the reporter serves only to stop the job on a signal.
        TJobReporter reporter = TCommandLineFrontEnd::Reporter();
        return options.IsGroup() ? RunGroup(options, settings, settingsPath, reporter, out, err)
                                 : RunSingle(options, settings, settingsPath, reporter, out, err);
    };
    // UsageHint<&Usage> prints the heat map's full usage after a refused argument.
    return TCommandLineFrontEnd::Run<THeatMapOptions>(arguments, err, &Parse, &TCommandLineFrontEnd::UsageHint<&Usage>,
                                                      draw);
}
