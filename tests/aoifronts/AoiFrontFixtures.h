#pragma once

#include "core/TAoiFile.h"
#include "core/TAoiMeasureTable.h"
#include "core/TAoiMeasures.h"
#include "core/TEnvironmentSettings.h"
#include "core/TRecordingSession.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TCapturedStream.h"
#include "tests/support/TGazeScript.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
// Tables and files as the text they are, in a failure's message.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

// A recording whose gaze rests on the left, then on the right, then on the
// left again after a blink, its picture, and a file of two AOIs over the two
// places, in a folder of their own.
class AoiFrontFixtures
{
public:
    static constexpr int Rate = 100; // samples per second

    AoiFrontFixtures()
    {
        TGazeScript()
            .Fixate(100, 100, 40)
            .Jump(3)
            .Fixate(400, 300, 40)
            .Blink(3)
            .Fixate(100, 100, 30)
            .Save(Recording().toStdString(), Rate);
        QImage scene(640, 480, QImage::Format_RGB32);
        scene.fill(QColor(40, 40, 40));
        scene.save(Picture());
        Write("areas.aois.json",
              R"({"version": 1, "aois": [
  {"name": "left", "color": "#ff8800", "shape": "rectangle", "keyframes": [{"time_ms": 0, "points": [[60, 60], [160, 160]]}]},
  {"name": "right", "color": "#0080ff", "shape": "ellipse", "keyframes": [{"time_ms": 0, "points": [[340, 250], [470, 350]]}]}]})");
    }

    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Recording() const { return Path("scene.eyd"); }
    QString Picture() const { return Path("scene.png"); }
    QString Aois() const { return Path("areas.aois.json"); }
    QString SettingsPath() const { return Path("Vistrel.ini"); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The measures the core makes of `aois` over the recording at the player
    // size, over `range` when given.
    TAoiMeasures::TResult Measured(const TAoiSet& aois,
                                   std::optional<std::pair<double, double>> range = std::nullopt) const
    {
        TRecordingParameters recording;
        recording.EyedatFilename = Recording();
        recording.EyedatSize = recording.PlayerSize = QSize(640, 480);
        TRecordingSession session;
        session.SetParameters(recording);
        session.OpenEyedata();
        return TAoiMeasures::Measure(aois, TAoiMeasures::Input(session, TEnvironmentSettings(), range));
    }

    struct TRun
    {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };
    using TCommand = std::function<int(const QStringList&, const QString&, std::FILE*, std::FILE*)>;
    // One command of the program, in this process, with the settings file of the folder.
    TRun Run(const TCommand& command, const QStringList& arguments) const
    {
        const TCapturedStream out;
        const TCapturedStream err;
        TRun run;
        run.ExitCode = command(arguments, SettingsPath(), out.File(), err.File());
        run.Out = out.Text();
        run.Err = err.Text();
        return run;
    }

    // The recording's options of every command, over the picture at the player size.
    QStringList RecordingArguments() const
    {
        return {Recording(), "--picture", Picture(), "--eyedat-size", "640x480", "--player-size", "640x480"};
    }

private:
    QTemporaryDir FDir;
};
