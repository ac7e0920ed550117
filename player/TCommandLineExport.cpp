/*
 * Carries out the export without a window. Run parses the arguments into export options through
 * the shared front end. It then hands RunVideoJob a job that builds and runs a
 * TCommandLineExportJob. RunVideoJob reads the settings, feeds the job's frame progress into a
 * progress meter on err, and turns the result into output lines and an exit code.
 */
#include "player/TCommandLineExport.h"

#include "core/TCommandLineExportJob.h"
#include "core/TOptionParser.h"
#include "player/TCommandLineFrontEnd.h"
#include "player/TCommandLineOptions.h"
#include "player/TProgressMeter.h"

namespace {

// IsExportCommand looks for this name among the arguments, and ForJob is handed the same name when
// the option table is built.
const QString ExportOption = QStringLiteral("--export");

} // namespace

bool TCommandLineExport::IsExportCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, ExportOption);
}

const std::vector<TOption<TCommandLineExport::TOptions>>& TCommandLineExport::Options()
{
    // Built on the first call and kept for the program's life, so Parse, Usage and every later
    // caller share one table.
    static const std::vector<TOption<TOptions>> options =
        TCommandLineOptions::ForJob(TExportOptions::Options(), ExportOption);
    return options;
}

TCommandLineExport::TOptions TCommandLineExport::Parse(const QStringList& arguments)
{
    TOptions options;
    TOptionParser::Parse(arguments, Options(), options);
    return options;
}

QString TCommandLineExport::Usage()
{
    return TCommandLineFrontEnd::Usage(
        TOptionParser::Declarations(Options()),
        QStringLiteral("Writes the gaze trail over its background as a new AVI, MP4 or Matroska\n"
                       "video, as Save As does, with the drawing settings of Vistrel.ini beside the\n"
                       "program.\n"),
        QStringLiteral("The exit code is 0 when the file was written, 1 when it failed, and 3 when it\n"
                       "was written from a recording or video that could be read only in part: the\n"
                       "lines starting \"Warning: \" say what is missing.\n"
                       "Ctrl+C, SIGTERM, SIGHUP (the terminal closed), SIGQUIT and SIGPIPE stop\n"
                       "after the frame in hand and keep the frames written so far in a finished\n"
                       "file (exit code 128 + the signal: 130 for Ctrl+C, 143 for SIGTERM). A second\n"
                       "Ctrl+C stops at once: the file being written is dropped, and an earlier file\n"
                       "of that name stays as it was.\n"));
}

QString TCommandLineExport::ProgressBar(int done, int total, int width)
{
    // Widened to qint64 before multiplying, so a large frame count times 100 cannot overflow int.
    // With done 150, total 300 and width 30: filled is 15 and percent is 50, padded to " 50". A
    // total of 0 draws a full bar at 100%.
    const int filled = total > 0 ? int(qint64(done) * width / total) : width;
    const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
    return QStringLiteral("[%1%2] %3% (%4/%5)")
        .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
        .arg(percent, 3)
        .arg(done)
        .arg(total);
}

int TCommandLineExport::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    const auto write = [&](const TOptions& options) {
        return RunVideoJob(
            [&](const TEnvironmentSettings& settings, TJobReporter& reporter) {
                // Each call of the job builds a fresh export job from the parsed options and the
                // settings that RunVideoJob read.
                TCommandLineExportJob job(options, settings, {settingsPath});
                job.Run(reporter);
                return job.Result();
            },
            settingsPath, out, err);
    };
    // Refused arguments print the short --help hint, not the full usage.
    return TCommandLineFrontEnd::Run<TOptions>(arguments, err, &Parse, &TCommandLineFrontEnd::TryHelp, write);
}

int TCommandLineExport::RunVideoJob(const TVideoJob& job, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    // Created outside the try so that the catch can abandon a bar already drawn on the terminal.
    TProgressMeter progress(err);
    try {
        const TEnvironmentSettings settings = TCommandLineFrontEnd::ReadSettings(settingsPath);
        TJobReporter reporter =
            TCommandLineFrontEnd::Reporter([&progress](qint64 frame, qint64 count) { progress.Show(frame, count); });
        const TExportEngine::TResult result = job(settings, reporter);
        // An interrupted job abandons the bar and reports the frames kept; a finished one closes
        // the bar with its final count.
        if (result.Cancelled) {
            progress.Abandon();
            std::fprintf(err, "Interrupted after %d frames.\n", result.FramesWritten);
        } else {
            progress.End(result.FramesWritten);
        }
        // An export stopped before its first frame leaves no file.
        if (result.FramesWritten > 0)
            std::fprintf(out, "Wrote %d frames to %s\n", result.FramesWritten, qPrintable(result.FileName));
        // Warnings are printed even after an interrupt, but the exit code then is 128 + the
        // signal, which takes precedence over the partial code 3.
        TCommandLineFrontEnd::ShowWarnings(err, result.Warnings);
        if (result.Cancelled)
            return TCommandLineFrontEnd::InterruptedExitCode();
        return result.Warnings.isEmpty() ? 0 : TCommandLineFrontEnd::PartialExitCode;
    } catch (const std::exception& e) {
        progress.Abandon();
        TCommandLineFrontEnd::ShowError(err, e.what());
        return TCommandLineFrontEnd::Failed;
    }
}
