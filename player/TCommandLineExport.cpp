#include "player/TCommandLineExport.h"

#include "core/TCommandLineExportJob.h"
#include "core/TOptionParser.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"
#include "player/TProgressMeter.h"

#include <QGuiApplication>
#include <stdexcept>
#include <utility>

namespace {

const QString ExportOption = QStringLiteral("--export");

} // namespace

bool TCommandLineExport::IsExportCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, ExportOption);
}

const std::vector<TOption<TCommandLineExport::TOptions>>& TCommandLineExport::Options()
{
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
    const TOptionParser::TDeclarations options = TOptionParser::Declarations(Options());
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) +
           QStringLiteral("\n"
                          "\n"
                          "Writes the gaze trail over its background as a new AVI, MP4 or Matroska\n"
                          "video, as Save As does, with the drawing settings of Vistrel.ini beside the\n"
                          "program.\n"
                          "\n") +
           TOptionParser::Lines(options, TCommandLineOptions::Names()) +
           QStringLiteral("\n"
                          "The exit code is 0 when the file was written, 1 when it failed, and 3 when it\n"
                          "was written from a recording or video that could be read only in part: the\n"
                          "lines starting \"Warning: \" say what is missing.\n"
                          "Ctrl+C, SIGTERM, SIGHUP (the terminal closed), SIGQUIT and SIGPIPE stop\n"
                          "after the frame in hand and keep the frames written so far in a finished\n"
                          "file (exit code 128 + the signal: 130 for Ctrl+C, 143 for SIGTERM). A second\n"
                          "Ctrl+C stops at once: the file being written is dropped, and an earlier file\n"
                          "of that name stays as it was.\n");
}

void TCommandLineExport::ShowWarnings(std::FILE* err, const QStringList& warnings)
{
    for (const QString& warning : warnings)
        std::fprintf(err, "Warning: %s\n", qPrintable(warning));
}

QString TCommandLineExport::ProgressBar(int done, int total, int width)
{
    const int filled = total > 0 ? int(qint64(done) * width / total) : width;
    const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
    return QStringLiteral("[%1%2] %3% (%4/%5)")
        .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
        .arg(percent, 3)
        .arg(done)
        .arg(total);
}

namespace {

void ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}

} // namespace

int TCommandLineExport::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    TOptions options;
    try {
        options = Parse(arguments);
    } catch (const std::exception& e) {
        ShowError(err, e.what());
        std::fputs("Try 'vistrel --help' for more information.\n", err);
        return 2;
    }
    return RunVideoJob(
        [&options, &settingsPath](const TEnvironmentSettings& settings, TJobReporter& reporter) {
            TCommandLineExportJob job(options, settings, {settingsPath});
            job.Run(reporter);
            return job.Result();
        },
        settingsPath, out, err);
}

int TCommandLineExport::RunVideoJob(const TVideoJob& job, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    TProgressMeter progress(err);
    try {
        TEnvironmentSettings settings;
        TMrudList mruds;
        TSettingsFile(settingsPath).Read(settings, mruds);
        TJobReporter reporter([&progress](qint64 frame, qint64 count) { progress.Show(frame, count); },
                              [] { return TInterruptSignals::Received() != 0; });
        const TExportEngine::TResult result = job(settings, reporter);
        if (result.Cancelled) {
            progress.Abandon();
            std::fprintf(err, "Interrupted after %d frames.\n", result.FramesWritten);
        } else {
            progress.End(result.FramesWritten);
        }
        // An export stopped before its first frame leaves no file.
        if (result.FramesWritten > 0)
            std::fprintf(out, "Wrote %d frames to %s\n", result.FramesWritten, qPrintable(result.FileName));
        ShowWarnings(err, result.Warnings);
        if (result.Cancelled)
            return 128 + TInterruptSignals::Received();
        return result.Warnings.isEmpty() ? 0 : PartialExitCode;
    } catch (const std::exception& e) {
        progress.Abandon();
        ShowError(err, e.what());
        return 1;
    }
}

int TCommandLineExport::Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    return Run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}
