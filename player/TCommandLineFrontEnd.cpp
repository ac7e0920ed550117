/*
 * Supplies the steps every command without a window shares. Main prepares a Qt application that
 * needs no display, installs the signal handlers and calls the command. The helpers read settings,
 * build a reporter that polls for signals, and print errors, warnings and the interrupt exit code.
 */
#include "player/TCommandLineFrontEnd.h"

#include "core/TMrudList.h"
#include "core/TSettingsFile.h"
#include "eyedata/ErrorLine.h"
#include "player/TCommandLineOptions.h"
#include "player/TInterruptSignals.h"

#include <QGuiApplication>

int TCommandLineFrontEnd::Main(int argc, char** argv, TRun run)
{
    // Set only when the variable is unset or empty, so a platform the user chose wins; it must be
    // in place before QGuiApplication picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TInterruptSignals::Install();
    // mid(1) drops the program name, so commands see only their own arguments.
    return run(QGuiApplication::arguments().mid(1), TSettingsFile::DefaultPath(), stdout, stderr);
}

QString TCommandLineFrontEnd::TryHelp()
{
    return QStringLiteral("Try 'vistrel --help' for more information.\n");
}

QString TCommandLineFrontEnd::Usage(const TOptionParser::TDeclarations& options, const QString& description,
                                    const QString& epilogue)
{
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel"), options) + QStringLiteral("\n\n") + description +
           QStringLiteral("\n") + TOptionParser::Lines(options, TCommandLineOptions::Names()) +
           (epilogue.isEmpty() ? QString() : QStringLiteral("\n") + epilogue);
}

TEnvironmentSettings TCommandLineFrontEnd::ReadSettings(const QString& settingsPath)
{
    TEnvironmentSettings settings;
    TMrudList mruds;
    // The recent-file list that the settings file also holds is read and then dropped.
    TSettingsFile(settingsPath).Read(settings, mruds);
    return settings;
}

TJobReporter TCommandLineFrontEnd::Reporter(TJobReporter::TProgress onProgress)
{
    return TJobReporter(std::move(onProgress), [] { return TInterruptSignals::Received() != 0; });
}

int TCommandLineFrontEnd::InterruptedExitCode()
{
    // SIGINT (2) gives 130 and SIGTERM (15) gives 143.
    return 128 + TInterruptSignals::Received();
}

void TCommandLineFrontEnd::ShowError(std::FILE* err, const char* message)
{
    std::fprintf(err, "%s\n", ErrorLine(message).c_str());
}

void TCommandLineFrontEnd::ShowWarnings(std::FILE* err, const QStringList& warnings)
{
    for (const QString& warning : warnings)
        std::fprintf(err, "Warning: %s\n", qPrintable(warning));
}
