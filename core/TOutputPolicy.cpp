#include "core/TOutputPolicy.h"

#include "core/TExportPlan.h"
#include "core/TFileIdentity.h"
#include "video/TPartFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TKind = TOutputPolicy::TKind;

// The endings of the files a recording is played from, which no picture or
// table may take: a slip of the arguments' order must not replace one.
const QStringList RecordingEndings{QStringLiteral(".eyd")};
const QStringList VideoEndings{QStringLiteral(".avi"), QStringLiteral(".mp4"),  QStringLiteral(".mkv"),
                               QStringLiteral(".mov"), QStringLiteral(".m4v"),  QStringLiteral(".webm"),
                               QStringLiteral(".wmv"), QStringLiteral(".mpg"),  QStringLiteral(".mpeg"),
                               QStringLiteral(".ogv"), QStringLiteral(".flv")};

struct TKindRow
{
    TKind Kind;
    QString File;            // names it in messages: "name the AVI file to write"
    QStringList Refused;     // endings a name of this kind may not have
};

const TKindRow& RowOf(TKind kind)
{
    static const TKindRow rows[] = {
        {TKind::Video, QStringLiteral("AVI file"), RecordingEndings},
        {TKind::Picture, QStringLiteral("PNG file"), RecordingEndings + VideoEndings},
        {TKind::Table, QStringLiteral("CSV file"), RecordingEndings + VideoEndings},
        {TKind::Text, QStringLiteral("file"), RecordingEndings + VideoEndings},
        {TKind::Settings, QStringLiteral("settings file"), {}},
    };
    return *std::find_if(std::begin(rows), std::end(rows), [kind](const TKindRow& row) { return row.Kind == kind; });
}

[[noreturn]] void Refuse(const QString& name, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(name, reason).toStdString());
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// The name with each control character written out, so that the message
// shows where it sits: "notes.txt\0.avi".
QString Printable(const QString& name)
{
    QString shown;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case 0: shown += QStringLiteral("\\0"); break;
        case '\n': shown += QStringLiteral("\\n"); break;
        case '\r': shown += QStringLiteral("\\r"); break;
        case '\t': shown += QStringLiteral("\\t"); break;
        default:
            shown += c.category() == QChar::Other_Control
                         ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                         : QString(c);
        }
    }
    return shown;
}

void RefuseControlCharacters(const QString& typed, const TKindRow& row)
{
    for (const QChar c : typed) {
        if (c.category() == QChar::Other_Control)
            Refuse(Printable(typed), QStringLiteral("the name holds a control character; name the %1 to write "
                                                    "with letters, digits and punctuation only.")
                                         .arg(row.File));
    }
}

void RefuseEnding(const QString& name, const QString& target, const TKindRow& row)
{
    for (const QString& ending : row.Refused) {
        if (name.endsWith(ending, Qt::CaseInsensitive) || target.endsWith(ending, Qt::CaseInsensitive))
            Refuse(name, QStringLiteral("names ending in %1 are kept for recordings and videos; name the %2 to "
                                        "write.")
                             .arg(ending, row.File));
    }
}

QString KindOfFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// The file that would be replaced: renaming over it needs no right to the file
// itself, so its own marks are looked at. Root could write a file marked
// read-only, but the mark is the user's word that it stays as it is.
void RefuseReplaced(const QString& name, const QByteArray& target, const TKindRow& row)
{
    struct stat status;
    if (::stat(target.constData(), &status) != 0)
        return;
    if (S_ISDIR(status.st_mode))
        Refuse(name, QStringLiteral("it is a folder; name the %1 to write.").arg(row.File));
    if (!S_ISREG(status.st_mode))
        Refuse(name, QStringLiteral("it is %1, not a regular file.").arg(KindOfFile(status.st_mode)));
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        Refuse(name, QStringLiteral("the file is read-only."));
    if (::access(target.constData(), W_OK) != 0)
        Refuse(name, SystemReason(errno));
    // Replaced, the file's other names would go on holding the earlier file.
    if (status.st_nlink > 1)
        Refuse(name, QStringLiteral("the file has %1 names (hard links), which would go on holding the earlier "
                                    "file; remove the others or name another file to write.")
                         .arg(status.st_nlink));
}

void RefuseFolder(const QString& name, const QString& target)
{
    const QString folder = QFileInfo(target).path();
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat status;
    if (::stat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        Refuse(name, QStringLiteral("the folder %1 does not exist.").arg(folder));
    // A read-only file system refuses here, even for root.
    if (::access(encoded.constData(), W_OK | X_OK) != 0)
        Refuse(name, SystemReason(errno));
}

} // namespace

QString TOutputPolicy::Check(const QString& typed, TKind kind, const QStringList& inputs)
{
    const TKindRow& row = RowOf(kind);
    RefuseControlCharacters(typed, row);
    const QString name = kind == TKind::Video ? TExportPlan::OutputFileName(typed) : typed;
    // "DIR/" would become the hidden "DIR/.avi", and "DIR" a file beside the folder.
    if (typed.endsWith(QLatin1Char('/')) || QFileInfo(typed).isDir())
        Refuse(typed, QStringLiteral("it is a folder; name the %1 to write.").arg(row.File));
    const QString target = TPartFile::Target(name);
    for (const QString& input : inputs) {
        if (TFileIdentity::Same(name, input) || TFileIdentity::Same(target, input))
            Refuse(name, QStringLiteral("it is one of the files being read."));
    }
    RefuseEnding(name, target, row);
    RefuseReplaced(name, QFile::encodeName(target), row);
    RefuseFolder(name, target);
    return name;
}

QString TOutputPolicy::Write(const QString& typed, TKind kind, const QStringList& inputs, const QByteArray& bytes)
{
    const QString name = Check(typed, kind, inputs);
    TPartFile part;
    if (!part.Create(name) || !part.Write(bytes) || !part.Commit())
        throw std::runtime_error(TPartFile::Failure(name, errno).toStdString());
    return name;
}
