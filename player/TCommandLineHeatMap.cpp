#include "player/TCommandLineHeatMap.h"

#include "core/TGroupHeatMapJob.h"
#include "core/THeatMapJob.h"
#include "core/TOptionParser.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"

#include <QGuiApplication>

namespace {

const QString HeatMapOption = QStringLiteral("--heatmap");

void ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}

} // namespace

const std::vector<TOption<THeatMapOptions>>& TCommandLineHeatMap::Options()
{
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
    options.Check();
    return options;
}

QString TCommandLineHeatMap::Usage()
{
    const TOptionParser::TDeclarations options = TOptionParser::Declarations(Options());
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) +
           QStringLiteral("\n"
                          "\n"
                          "Writes a heat map of where the gaze rested as a PNG picture: the background at\n"
                          "the player size or --size, the density of gaze over it in the viridis\n"
                          "colours, and a colour bar whose scale is in milliseconds of gaze per square\n"
                          "pixel.\n"
                          "Several recordings, or lists of them, make one map of the group: each\n"
                          "participant weighs the same, the scale in percent of a participant's gaze per\n"
                          "square pixel, unless --pooled. With --minus, the map shows the first group\n"
                          "minus the second: red where the first looked more, blue where less.\n"
                          "\n") +
           TOptionParser::Lines(options, TCommandLineOptions::Names());
}

namespace {

int Interrupted(std::FILE* err)
{
    std::fprintf(err, "Interrupted; no heat map written.\n");
    return 128 + TInterruptSignals::Received();
}

const char* PointsName(const THeatMapOptions& options)
{
    return options.Samples ? "samples" : "fixations";
}

QString SigmaText(double sigma)
{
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
    if (result.Points == 0)
        std::fprintf(err, "Note: no valid gaze in the recording or range; the heat map shows the background "
                          "alone.\n");
    std::fprintf(out, "Wrote the heat map of %d %s (sigma %s px) to %s\n", result.Points, PointsName(options),
                 qPrintable(SigmaText(result.Sigma)), qPrintable(result.FileName));
    return 0;
}

int RunGroup(const THeatMapOptions& options, const TEnvironmentSettings& settings, const QString& settingsPath,
             TJobReporter& reporter, std::FILE* out, std::FILE* err)
{
    TGroupHeatMapJob job(options, settings, settingsPath);
    job.Run(reporter);
    const TGroupHeatMapJob::TResult& result = job.Result();
    if (result.Cancelled)
        return Interrupted(err);
    if (!result.WithoutGaze.isEmpty())
        std::fprintf(err, "Note: no valid gaze in the range of %s; %s.\n",
                     qPrintable(result.WithoutGaze.join(QStringLiteral(", "))),
                     options.Pooled ? "they add nothing" : "with equal weights they are left out");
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
        TJobReporter reporter({}, [] { return TInterruptSignals::Received() != 0; });
        return options.IsGroup() ? RunGroup(options, settings, settingsPath, reporter, out, err)
                                 : RunSingle(options, settings, settingsPath, reporter, out, err);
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
