#include "player/TCommandLineExport.h"

#include "core/TCommandLineExportJob.h"
#include "core/TExportOptionParser.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"
#include "player/TOptionWords.h"

#include <QGuiApplication>
#include <stdexcept>
#include <utility>

namespace {

const QString ExportOption = QStringLiteral("--export");

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

bool TCommandLineExport::IsExportCommand(const QStringList& arguments)
{
    return TOptionWords::Given(arguments, ExportOption);
}

TCommandLineExport::TOptions TCommandLineExport::Parse(const QStringList& arguments)
{
    TOptions options;
    QStringList rest = arguments;
    bool exportSeen = false;
    // The export's own options come out first; what stays is a recording with
    // its background and sizes, read as the player reads them.
    for (qsizetype i = 0; i < rest.size();) {
        const QString word = rest[i];
        if (word == QLatin1String("--"))
            break;
        if (TOptionWords::TakeJobOption(rest, i, ExportOption, exportSeen, options))
            continue;
        if (TOptionWords::IsOption(word, QStringLiteral("--fps"))) {
            options.FrameRate = TExportOptionParser::FrameRate(
                QStringLiteral("--fps"), TOptionWords::TakeValue(rest, i, QStringLiteral("--fps")));
        } else if (TOptionWords::IsOption(word, QStringLiteral("--codec"))) {
            options.Codec = TExportOptionParser::Codec(QStringLiteral("--codec"),
                                                       TOptionWords::TakeValue(rest, i, QStringLiteral("--codec")));
        } else if (word == QLatin1String("--timecode")) {
            rest.removeAt(i);
            options.Timecode = true;
        } else if (TOptionWords::IsOption(word, QStringLiteral("--quality"))) {
            options.Quality = TExportOptionParser::Quality(
                QStringLiteral("--quality"), TOptionWords::TakeValue(rest, i, QStringLiteral("--quality")));
        } else if (word == QLatin1String("--fixations")) {
            rest.removeAt(i);
            options.Fixations = true;
        } else {
            ++i;
        }
    }
    if (options.Output.trimmed().isEmpty())
        Fail(QStringLiteral("--export needs the name of the AVI file to write."));
    const TCommandLineOptions recording = TCommandLineOptions::Parse(rest);
    if (recording.Help || recording.Version)
        Fail(QStringLiteral("--help and --version do not go with --export."));
    if (recording.Speed)
        Fail(QStringLiteral("--speed does not go with --export."));
    if (recording.Recording.isEmpty())
        Fail(QStringLiteral("Name the recording (an .eyd file) to export."));
    recording.ApplyTo(options);
    return options;
}

QString TCommandLineExport::Usage()
{
    return QStringLiteral("Usage: vistrel --export OUT.avi RECORDING.eyd [--video FILE | --picture FILE]\n"
                          "               [--eyedat-size WxH] [--player-size WxH] [--range START-END]\n"
                          "               [--fps N] [--codec FOURCC] [--quality NAME] [--fixations] [--timecode]\n"
                          "\n"
                          "Writes the gaze trail over its background as a new AVI, MP4 or Matroska\n"
                          "video, as Save As does, with the drawing settings of Vistrel.ini beside the\n"
                          "program.\n"
                          "\n"
                          "  --export OUT.avi     the video to write; \".avi\" is added at the end unless\n"
                          "                       the name contains \".avi\" anywhere, in any case,\n"
                          "                       or ends in \".mp4\" or \".mkv\", which write an MP4 or\n"
                          "                       Matroska file (H.264 unless --codec names another)\n"
                          "  --range START-END    only this span, in milliseconds (default: all)\n"
                          "  --fps N              frames per second, 1..60 (default: the settings')\n"
                          "  --codec FOURCC       compressor, such as MJPG (default: no compression)\n"
                          "  --quality NAME       Highest, \"Very High\", High, Medium or Low (default High)\n"
                          "  --fixations          draw the scan path over the trail, as Tools > Show\n"
                          "                       Fixations does, with the fixation limits of Vistrel.ini\n"
                          "  --timecode           draw the recording time and sample number into each frame\n"
                          "\n"
                          "Ctrl+C stops after the frame in hand and keeps the frames written so far\n"
                          "(exit code 130, or 143 for SIGTERM).\n");
}

std::optional<int> TCommandLineExport::QualityOf(const QString& name)
{
    return TExportOptionParser::QualityOf(name);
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

// Redraws the bar only when its text changes, so a long export does not flood
// a terminal or a log.
class TTerminalProgress
{
public:
    explicit TTerminalProgress(std::FILE* err) : FErr(err) {}
    void Show(int done, int total)
    {
        const QString text = TCommandLineExport::ProgressBar(done, total);
        if (text.section(QLatin1Char(' '), 0, 1) == FLast.section(QLatin1Char(' '), 0, 1))
            return;
        FLast = text;
        std::fprintf(FErr, "\r%s", qPrintable(text));
        std::fflush(FErr);
    }
    void End(int done, int total)
    {
        FLast.clear();
        Show(done, total);
        std::fputc('\n', FErr);
    }
    // Ends a bar left half drawn, so a message starts on its own line.
    void Abandon()
    {
        if (!FLast.isEmpty())
            std::fputc('\n', FErr);
    }

private:
    std::FILE* FErr;
    QString FLast;
};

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
    TTerminalProgress progress(err);
    try {
        TEnvironmentSettings settings;
        TMrudList mruds;
        TSettingsFile(settingsPath).Read(settings, mruds);
        TCommandLineExportJob job(options, settings);
        TJobReporter reporter([&progress](qint64 frame, qint64 count) { progress.Show(int(frame), int(count)); },
                              [] { return TInterruptSignals::Received() != 0; });
        job.Run(reporter);
        const TExportEngine::TResult& result = job.Result();
        if (result.Cancelled) {
            progress.Abandon();
            std::fprintf(err, "Interrupted after %d frames.\n", result.FramesWritten);
        } else {
            progress.End(result.FramesWritten, result.FramesWritten);
        }
        // An export stopped before its first frame leaves no file.
        if (result.FramesWritten > 0)
            std::fprintf(out, "Wrote %d frames to %s\n", result.FramesWritten, qPrintable(result.FileName));
        return result.Cancelled ? 128 + TInterruptSignals::Received() : 0;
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
