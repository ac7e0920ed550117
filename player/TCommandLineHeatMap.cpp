#include "player/TCommandLineHeatMap.h"

#include "core/THeatMap.h"
#include "core/THeatMapJob.h"
#include "core/TOptionParser.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/TFixationDetector.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"

#include <QGuiApplication>

#include <stdexcept>
#include <utility>

namespace {

const QString HeatMapOption = QStringLiteral("--heatmap");

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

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
    TFixationDetector::CheckLimits(options.Dispersion.value_or(TFixationDetector::DefaultDispersion),
                                   options.MinDuration.value_or(TFixationDetector::DefaultMinDuration));
    // A video has many pictures: the heat map needs to be told which one.
    if (options.Recording.VideoChosen != options.At.has_value())
        Fail(QStringLiteral("--video and --at go together: --at names the time of the video's frame to draw over."));
    return options;
}

QString TCommandLineHeatMap::Usage()
{
    const TOptionParser::TDeclarations options = TOptionParser::Declarations(Options());
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) +
           QStringLiteral("\n"
                          "\n"
                          "Writes a heat map of where the gaze rested as a PNG picture: the background at\n"
                          "the player size, the density of gaze over it in the viridis colours, and a\n"
                          "colour bar whose scale is in milliseconds of gaze per square pixel.\n"
                          "\n") +
           TOptionParser::Lines(options, TCommandLineOptions::Names());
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
