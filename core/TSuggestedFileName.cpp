/*
 * Suggests the name offered on save: the recording's base name with the ending and folder of the
 * file written last, or the recording's own folder and ".avi" when there was none, numbered until
 * it names no existing file.
 */
#include "core/TSuggestedFileName.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString EndingOf(const QString& previous)
{
    for (const char* ending : {".mp4", ".mkv"}) {
        // Matched without regard to case, but the ending is always returned in lower case:
        // "CLIP.MKV" gives ".mkv"; any other ending gives ".avi".
        if (previous.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return QString::fromLatin1(ending);
    }
    return QStringLiteral(".avi");
}
} // namespace

QString TSuggestedFileName::For(const QString& recording, const QString& previous)
{
    const QFileInfo source(recording);
    // A previous name of only spaces counts as none.
    const QDir folder(previous.trimmed().isEmpty() ? source.absolutePath() : QFileInfo(previous).absolutePath());
    const QString ending = EndingOf(previous.trimmed());
    QString name = folder.filePath(source.completeBaseName() + ending);
    // An earlier export stays: the suggestion is a new file.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder.filePath(QStringLiteral("%1-%2%3").arg(source.completeBaseName()).arg(n).arg(ending));
    return name;
}
