#pragma once

#include "tests/support/TEyedatWriter.h"
#include "tests/video/AviFixtures.h"

#include <QDir>
#include <QFile>

// A study folder: recordings of the gaze walking to and fro, and the list.
class BatchFixtures : public AviFixtures
{
public:
    // `samples` at 60 per second.
    QString Recording(const QString& name, int samples) const
    {
        const QString path = Path(name);
        TEyedatWriter::Walk(samples).Save(path.toStdString());
        return path;
    }

    QString List(const QString& text) const { return WriteBytes("list.csv", text.toUtf8()); }

    QStringList AviFiles() const { return QDir(Path("")).entryList({"*.avi"}, QDir::Files, QDir::Name); }
};
