/*
 * Starts the player. Library logging is set from the verbose option first. Each windowless command
 * is then tried in the order listed, and the first whose test accepts the arguments runs through
 * TCommandLineFrontEnd::Main, which gives the exit status. Otherwise the arguments are parsed as
 * the window's options: a parse failure prints a hint and exits with 2, and help and version print
 * and exit with 0. Only after that are the QApplication and the main form made.
 */
#include "menus/TFAbout.h"
#include "player/TCommandLineAoiMetrics.h"
#include "player/TCommandLineBatch.h"
#include "player/TCommandLineExport.h"
#include "player/TCommandLineFrontEnd.h"
#include "player/TCommandLineHeatMap.h"
#include "player/TCommandLineOptions.h"
#include "player/TCommandLineSwarm.h"
#include "player/TLibraryLogs.h"
#include "player/TMainForm.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {
// Builds the list from argv each time it is called, so each command test and the parser get their
// own list.
QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
} // namespace

int main(int argc, char** argv)
{
    TLibraryLogs::Apply(TCommandLineOptions::VerboseGiven(Arguments(argc, argv)));
    // The commands without a window, the first asked for.
    const std::pair<bool (*)(const QStringList&), TCommandLineFrontEnd::TRun> commands[] = {
        {&TCommandLineBatch::IsBatchCommand, &TCommandLineBatch::Run},
        {&TCommandLineExport::IsExportCommand, &TCommandLineExport::Run},
        {&TCommandLineHeatMap::IsHeatMapCommand, &TCommandLineHeatMap::Run},
        {&TCommandLineSwarm::IsSwarmCommand, &TCommandLineSwarm::Run},
        {&TCommandLineAoiMetrics::IsAoiMetricsCommand, &TCommandLineAoiMetrics::Run},
    };
    // Only the first command whose test accepts the arguments runs, even if a later test would
    // also accept them.
    for (const auto& [given, run] : commands) {
        if (given(Arguments(argc, argv)))
            return TCommandLineFrontEnd::Main(argc, argv, run);
    }

    TCommandLineOptions options;
    try {
        options = TCommandLineOptions::Parse(Arguments(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vistrel: %s\nTry 'vistrel --help' for more information.\n", e.what());
        return 2;
    }
    if (options.Help) {
        std::fputs(qPrintable(TCommandLineOptions::Usage() + "\n" + TCommandLineExport::Usage() + "\n" +
                              TCommandLineBatch::Usage() + "\n" + TCommandLineHeatMap::Usage() + "\n" +
                              TCommandLineSwarm::Usage() + "\n" + TCommandLineAoiMetrics::Usage()),
                   stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("vistrel %s\n", qPrintable(TFAbout::Version()));
        return 0;
    }

    // The application is made only on the window path, after the options have been parsed and
    // checked.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrel"));
    TMainForm form;
    form.show();
    if (!options.Recording.EyedatFilename.isEmpty())
        QTimer::singleShot(0, &form, [&form, &options] { form.OpenFromCommandLine(options); });
    return app.exec();
}
