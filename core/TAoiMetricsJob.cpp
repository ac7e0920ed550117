/*
 * Runs one measuring job: the constructor folds the command's fixation limits into a copy of the
 * settings and names the recording; Run opens it, checks the range, measures, then writes the
 * per-area table and, when asked, the transitions table. Every write goes through Save, which
 * refuses folders and any file the job reads. A stop is looked for before each of the three steps
 * and leaves Cancelled set.
 */
#include "core/TAoiMetricsJob.h"

#include "core/TAoiMeasureTable.h"
#include "core/TFileIdentity.h"
#include "core/TOutputFile.h"
#include "eyedata/TEyedatContainer.h"

#include <QFileInfo>

#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}
// Two names of one file, whether or not it exists yet.
bool SameFile(const QString& a, const QString& b)
{
    // Absolute paths are compared first, which needs no file on disk; TFileIdentity::Same is asked
    // too for names that differ as paths.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() || TFileIdentity::Same(a, b);
}
} // namespace

TAoiMetricsJob::TAoiMetricsJob(const TAoiMetricsOptions& options, const TEnvironmentSettings& settings,
                               const QString& settingsPath)
    : FOptions(options), FSettings(settings), FSettingsPath(settingsPath)
{
    // A limit given as an option wins over the settings' value; FSettings then drives the fixation
    // search in Measure.
    FSettings.FixationDispersion = options.Dispersion.value_or(settings.FixationDispersion);
    FSettings.FixationMinDuration = options.MinDuration.value_or(settings.FixationMinDuration);
    FSession.SetParameters(options.Recording);
}

void TAoiMetricsJob::Run(TJobReporter& reporter)
{
    constexpr int Steps = 3; // read, measure, write
    const auto stopBefore = [this, &reporter](int step) {
        reporter.Progress(step, Steps);
        FResult.Cancelled = reporter.Stopping();
        return FResult.Cancelled;
    };
    // Cleared first, so a job run again reports nothing of an earlier run.
    FResult = {};
    if (stopBefore(0))
        return;
    FSession.OpenEyedata();
    // Named backgrounds are opened though the measures need none: a file
    // that cannot be read is a mistake worth hearing of.
    FSession.OpenBackground();
    CheckRange();
    if (stopBefore(1))
        return;
    std::optional<std::pair<double, double>> range;
    if (FOptions.SelectedRange)
        range = std::pair<double, double>(FOptions.RangeStart, FOptions.RangeEnd);
    FResult.Measures = TAoiMeasures::Measure(FOptions.Aois.Set, TAoiMeasures::Input(FSession, FSettings, range));
    if (stopBefore(2))
        return;
    // Both targets are checked before either is written.
    const bool transitions = !FOptions.Transitions.isEmpty();
    // Checked here as well as in Save, so a refused transitions target stops the job before the
    // per-area table is written.
    RefuseTarget(FOptions.Output, Inputs());
    if (transitions) {
        RefuseTarget(FOptions.Transitions, Inputs());
        if (SameFile(FOptions.Transitions, FOptions.Output))
            Fail(QStringLiteral("Cannot write %1 twice: name another file for the transitions.").arg(FOptions.Output));
    }
    Save(FOptions.Output, TAoiMeasureTable::Csv(FResult.Measures), Inputs());
    FResult.Written << FOptions.Output;
    if (transitions) {
        Save(FOptions.Transitions, TAoiMeasureTable::TransitionsCsv(FResult.Measures), Inputs());
        FResult.Written << FOptions.Transitions;
    }
}

QStringList TAoiMetricsJob::Inputs() const
{
    return FSession.Parameters().Files() << FSettingsPath << FOptions.Aois.File;
}

void TAoiMetricsJob::CheckRange() const
{
    const int duration = FSession.Eyedata().Duration();
    // RangeEnd may equal the duration, the end being excluded: with 5000 ms, 1000–5000 passes and
    // 5000–6000 fails.
    if (FOptions.SelectedRange && (FOptions.RangeStart >= duration || FOptions.RangeEnd > duration))
        Fail(QStringLiteral("The range %1-%2 ms lies outside the recording, which spans 0-%3 ms.")
                 .arg(FOptions.RangeStart)
                 .arg(FOptions.RangeEnd)
                 .arg(duration));
}

void TAoiMetricsJob::RefuseTarget(const QString& fileName, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        // Empty names in inputs are skipped rather than compared.
        if (!input.isEmpty() && SameFile(fileName, input))
            Fail(QStringLiteral("Cannot write %1: it is one of the files being read.").arg(fileName));
    }
    // A trailing slash is refused even when no such folder exists yet.
    if (fileName.endsWith(QLatin1Char('/')) || QFileInfo(fileName).isDir())
        Fail(QStringLiteral("Cannot write %1: it is a folder; name the CSV file to write.").arg(fileName));
}

// Every table of AOI measures reaches the disk here, whole or not at all.
void TAoiMetricsJob::Save(const QString& fileName, const QByteArray& table, const QStringList& inputs)
{
    RefuseTarget(fileName, inputs);
    TOutputFile::Write(fileName, table);
}
