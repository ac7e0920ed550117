#include "player/TLibraryLogs.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace {

QtMessageHandler QtHandler = nullptr;

// Qt says so when XDG_RUNTIME_DIR is not set, as under su, sudo or a cluster's
// job runner, where nothing here needs that folder.
void WithoutRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (QtHandler)
        QtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void TLibraryLogs::Apply(bool verbose)
{
    av_log_set_level(verbose ? AV_LOG_INFO : AV_LOG_QUIET);
    static bool filtered = false;
    if (!verbose && !filtered) {
        QtHandler = qInstallMessageHandler(WithoutRuntimeFolderNotes);
        filtered = true;
    }
}
