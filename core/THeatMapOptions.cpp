#include "core/THeatMapOptions.h"

#include "core/THeatMap.h"
#include "core/TOptionValue.h"

namespace {
using THeat = THeatMapOptions;

TOption<THeat> WholeNumber(const QString& name, const QString& valueName, const QString& help,
                           std::optional<int> THeat::*value)
{
    return {{.Name = name, .ValueName = valueName, .Help = help},
            [value](THeat& options, const QString& subject, const QString& text) {
                options.*value = TOptionValue::WholeNumber(subject, text);
            }};
}

std::vector<TOption<THeat>> HeatMapOptions()
{
    std::vector<TOption<THeat>> options = TOption<THeat>::Within(
        TRecordingJobOptions::Options({.Name = QStringLiteral("--heatmap"),
                                       .ValueName = QStringLiteral("OUT.png"),
                                       .Help = QStringLiteral("the picture to write"),
                                       .Missing = QStringLiteral("--heatmap needs the name of the PNG file to write.")},
                                      QStringLiteral("Name the recording (an .eyd file) to make the heat map of.")),
        [](THeat& options) -> TRecordingJobOptions& { return options; });
    const std::vector<TOption<THeat>> own{
        WholeNumber(QStringLiteral("--at"), QStringLiteral("MS"),
                    QStringLiteral("with --video, the time of the frame to draw over"), &THeat::At),
        {{.Name = QStringLiteral("--sigma"),
          .ValueName = QStringLiteral("PX"),
          .Help = QStringLiteral("the spread of each point in player pixels, %1..%2\n"
                                 "(default: a thirtieth of the player width)")
                      .arg(THeatMap::MinSigma)
                      .arg(THeatMap::MaxSigma)},
         [](THeat& options, const QString& subject, const QString& text) {
             options.Sigma =
                 TOptionValue::Number(subject, text, QStringLiteral("pixels"), THeatMap::MinSigma, THeatMap::MaxSigma);
         }},
        {{.Name = QStringLiteral("--samples"),
          .Kind = TOptionDeclaration::Switch,
          .Help = QStringLiteral("weight every sample with a pupil by its duration\n"
                                 "(default: every fixation by its duration)")},
         [](THeat& options, const QString&, const QString&) { options.Samples = true; }},
        WholeNumber(QStringLiteral("--dispersion"), QStringLiteral("D"),
                    QStringLiteral("a fixation's largest width + height in eye data units"), &THeat::Dispersion),
        WholeNumber(QStringLiteral("--min-duration"), QStringLiteral("MS"),
                    QStringLiteral("a fixation's shortest duration (defaults: the settings')"), &THeat::MinDuration),
    };
    options.insert(options.end(), own.begin(), own.end());
    return options;
}
} // namespace

const std::vector<TOption<THeatMapOptions>>& THeatMapOptions::Options()
{
    static const std::vector<TOption<THeat>> options = HeatMapOptions();
    return options;
}
