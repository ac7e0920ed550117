#include "menus/TFAbout.h"
#include "player/TCommandLineAoiMetrics.h"
#include "player/TCommandLineBatch.h"
#include "player/TCommandLineExport.h"
#include "player/TCommandLineHeatMap.h"
#include "player/TCommandLineOptions.h"
#include "player/TCommandLineSwarm.h"
#include "player/TLibraryLogs.h"
#include "player/TMainForm.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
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
    if (TCommandLineBatch::IsBatchCommand(Arguments(argc, argv)))
        return TCommandLineBatch::Main(argc, argv);
    if (TCommandLineExport::IsExportCommand(Arguments(argc, argv)))
        return TCommandLineExport::Main(argc, argv);
    if (TCommandLineHeatMap::IsHeatMapCommand(Arguments(argc, argv)))
        return TCommandLineHeatMap::Main(argc, argv);
    if (TCommandLineSwarm::IsSwarmCommand(Arguments(argc, argv)))
        return TCommandLineSwarm::Main(argc, argv);
    if (TCommandLineAoiMetrics::IsAoiMetricsCommand(Arguments(argc, argv)))
        return TCommandLineAoiMetrics::Main(argc, argv);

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrel"));
    TMainForm form;
    form.show();
    if (!options.Recording.EyedatFilename.isEmpty())
        QTimer::singleShot(0, &form, [&form, &options] { form.OpenFromCommandLine(options); });
    return app.exec();
}
