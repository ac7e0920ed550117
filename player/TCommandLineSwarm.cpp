#include "player/TCommandLineSwarm.h"

#include "core/TOptionParser.h"
#include "core/TSettingsFile.h"
#include "core/TSwarmJob.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineExport.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"

#include <QGuiApplication>

namespace {
const QString SwarmOption = QStringLiteral("--swarm");
} // namespace

bool TCommandLineSwarm::IsSwarmCommand(const QStringList& arguments)
{
    return TOptionParser::Given(arguments, SwarmOption);
}

const std::vector<TOption<TSwarmOptions>>& TCommandLineSwarm::Options()
{
    static const std::vector<TOption<TSwarmOptions>> options =
        TCommandLineOptions::ForJob(TSwarmOptions::Options(), SwarmOption);
    return options;
}

TSwarmOptions TCommandLineSwarm::Parse(const QStringList& arguments)
{
    TSwarmOptions options;
    TOptionParser::Parse(arguments, Options(), options);
    return options;
}

QString TCommandLineSwarm::Usage()
{
    const TOptionParser::TDeclarations options = TOptionParser::Declarations(Options());
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) +
           QStringLiteral("\n"
                          "\n"
                          "Writes the scene video with every participant of the list over it: each\n"
                          "one's point of gaze and short trail in a colour of its own, and a legend of\n"
                          "the names (the list's name column, else the recordings' file names). Each\n"
                          "row's video_offset_ms places its eye data against the video, as --video-offset\n"
                          "does for one recording; its eyedat_size gives its tracker's space.\n"
                          "\n") +
           TOptionParser::Lines(options, TCommandLineOptions::Names()) +
           QStringLiteral("\n"
                          "Ctrl+C stops after the frame in hand and keeps the frames written so far.\n");
}

int TCommandLineSwarm::Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err)
{
    TSwarmOptions options;
    try {
        options = Parse(arguments);
    } catch (const std::exception& e) {
        std::fprintf(err, "%s\nTry 'vistrel --help' for more information.\n", ErrorLine(e.what()).c_str());
        return 2;
    }
    return TCommandLineExport::RunVideoJob(
        [&options](const TEnvironmentSettings& settings, TJobReporter& reporter) {
            TSwarmJob job(options, settings);
            job.Run(reporter);
            return job.Result();
        },
        settingsPath, out, err);
}

int TCommandLineSwarm::Main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    return Run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}
