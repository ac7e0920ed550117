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
        TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
        std::vector<std::array<uint32_t, 3>> walk;
        for (int i = 0; i < samples; ++i)
            walk.push_back({uint32_t(20 + i % 200), uint32_t(30 + i % 150), 20});
        writer.AddSegment(walk);
        const QString path = Path(name);
        writer.Save(path.toStdString());
        return path;
    }

    QString List(const QString& text) const { return WriteBytes("list.csv", text.toUtf8()); }

    QStringList AviFiles() const { return QDir(Path("")).entryList({"*.avi"}, QDir::Files, QDir::Name); }
};
