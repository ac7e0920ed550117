#include "core/TOutputFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& fileName, const QFileDevice& file)
{
    throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()).toStdString());
}
} // namespace

// Unbuffered, and on until every byte is taken: a disk that fills up takes
// part of a write without a word, and only the next one says why it stopped.
void TOutputFile::Write(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(fileName, file);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            Fail(fileName, file);
        done += written;
    }
    if (!file.commit())
        Fail(fileName, file);
}
