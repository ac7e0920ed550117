#include "player/TCommandLineAoiMetrics.h"

#include "core/TAoiMetricsJob.h"
#include "core/TOptionParser.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/TFixationDetector.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"

#include <QGuiApplication>

namespace {
const QString AoiMetricsOption = QStringLiteral("--aoi-metrics");

void ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}
} // namespace

bool TCommandLineAoiMetrics::IsAoiMetricsCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, AoiMetricsOption);
}

const std::vector<TOption<TAoiMetricsOptions>>& TCommandLineAoiMetrics::Options()
{
    static const std::vector<TOption<TAoiMetricsOptions>> options =
        TCommandLineOptions::ForJob(TAoiMetricsOptions::Options(), AoiMetricsOption);
    return options;
}

TAoiMetricsOptions TCommandLineAoiMetrics::Parse(const QStringList& arguments)
{
    TAoiMetricsOptions options;
    TOptionParser::Parse(arguments, Options(), options);
    TFixationDetector::CheckLimits(options.Dispersion.value_or(TFixationDetector::DefaultDispersion),
                                   options.MinDuration.value_or(TFixationDetector::DefaultMinDuration));
    return options;
}

QString TCommandLineAoiMetrics::Usage()
{
    const TOptionParser::TDeclarations options = TOptionParser::Declarations(Options());
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) +
           QStringLiteral("\n"
                          "\n"
                          "Writes the measures of each area of interest as a CSV table, a row per area:\n"
                          "entry_ms, first_fixation_ms, dwell_ms, dwell_percent, fixations, visits,\n"
                          "mean_visit_ms and samples_ms, over the range or the whole recording.\n"
                          "\n") +
           TOptionParser::Lines(options, TCommandLineOptions::Names());
}

int TCommandLineAoiMetrics::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out,
                                std::FILE* err)
{
    TAoiMetricsOptions options;
    try {
        options = Parse(arguments);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        std::fputs("Try 'vistrel --help' for more information.\n", err);
        return 2;
    }
    try {
        TEnvironmentSettings settings;
        TMrudList mruds;
        TSettingsFile(settingsPath).Read(settings, mruds);
        TAoiMetricsJob job(options, settings, settingsPath);
        TJobReporter reporter({}, [] { return TInterruptSignals::Received() != 0; });
        job.Run(reporter);
        if (job.Result().Cancelled) {
            std::fprintf(err, "Interrupted; no table written.\n");
            return 128 + TInterruptSignals::Received();
        }
        std::fprintf(out, "Wrote the measures of %d AOIs to %s\n", options.Aois.Set.Count(),
                     qPrintable(job.Result().Written.join(QStringLiteral(" and "))));
        return 0;
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        return 1;
    }
}

int TCommandLineAoiMetrics::Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    return Run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}
