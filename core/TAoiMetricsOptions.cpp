/*
 * Builds the option table of --aoi-metrics once: the recording job's options with this command's
 * table option as the main one, then --aois, --transitions and the two fixation limits. The limits
 * are copied from the heat map's declarations so both commands share words and help, and each
 * parser writes into TAoiMetricsOptions through the member or base it is bound to.
 */
#include "core/TAoiMetricsOptions.h"

#include "core/THeatMapOptions.h"
#include "core/TOptionValue.h"

#include <algorithm>

namespace {
using TMetrics = TAoiMetricsOptions;

// The fixation limits as the heat map declares them: the same words and help.
TOption<TMetrics> FixationLimit(const QString& name, std::optional<int> TMetrics::*value)
{
    const std::vector<TOption<THeatMapOptions>>& heatMap = THeatMapOptions::Options();
    // Each name passed must be one the heat map declares, since the entry found is dereferenced.
    const auto declared = std::find_if(heatMap.begin(), heatMap.end(),
                                       [&name](const TOption<THeatMapOptions>& o) { return o.Name == name; });
    return {*declared, [value](TMetrics& options, const QString& subject, const QString& text) {
                // Read as a whole number: --dispersion 30 sets Dispersion to 30, which the job
                // prefers over the settings.
                options.*value = TOptionValue::WholeNumber(subject, text);
            }};
}

std::vector<TOption<TMetrics>> MetricsOptions()
{
    TOptionDeclaration table = TMetrics::TableDeclaration();
    table.Missing = QStringLiteral("--aoi-metrics needs the name of the CSV file to write.");
    std::vector<TOption<TMetrics>> options =
        TOption<TMetrics>::Within(TRecordingJobOptions::Options(table, QStringLiteral("Name the recording (an .eyd "
                                                                                      "file) to measure.")),
                                  [](TMetrics& options) -> TRecordingJobOptions& { return options; });
    TOption<TMetrics> aois = TOption<TMetrics>::Within(
        std::vector{TAoiSource::Option(QStringLiteral("the areas of interest (NAME.aois.json)"))},
        [](TMetrics& options) -> TAoiSource& { return options.Aois; })[0];
    aois.Missing = TMetrics::AoisMissing();
    const std::vector<TOption<TMetrics>> own{
        aois,
        {{.Name = QStringLiteral("--transitions"),
          .Kind = TOptionDeclaration::File,
          .ValueName = QStringLiteral("OUT2.csv"),
          .Help = QStringLiteral("also write the counts of fixations going from one\n"
                                 "area to another (CSV)")},
         [](TMetrics& options, const QString&, const QString& file) { options.Transitions = file; }},
        FixationLimit(QStringLiteral("--dispersion"), &TMetrics::Dispersion),
        FixationLimit(QStringLiteral("--min-duration"), &TMetrics::MinDuration),
    };
    options.insert(options.end(), own.begin(), own.end());
    return options;
}
} // namespace

QString TAoiMetricsOptions::AoisMissing()
{
    return QStringLiteral("--aoi-metrics needs --aois, the file of the areas of interest to measure.");
}

TOptionDeclaration TAoiMetricsOptions::TableDeclaration()
{
    return {.Name = QStringLiteral("--aoi-metrics"),
            .Kind = TOptionDeclaration::File,
            .ValueName = QStringLiteral("OUT.csv"),
            .Help = QStringLiteral("the table of AOI measures to write (CSV), a row per area")};
}

const std::vector<TOption<TAoiMetricsOptions>>& TAoiMetricsOptions::Options()
{
    // Built on first use and kept for later calls.
    static const std::vector<TOption<TMetrics>> options = MetricsOptions();
    return options;
}
