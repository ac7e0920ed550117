#pragma once

#include "core/TAoiSet.h"
#include "core/TRecordingSession.h"
#include "tests/support/TGazeScript.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <ostream>
#include <utility>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// Shapes and areas named in as few words as a test needs them.
TAoiOutline Box(TAoiShape shape, double left, double top, double right, double bottom);
TAoiOutline Polygon(std::initializer_list<QPointF> points);
TAoi Static(const QString& name, const TAoiOutline& outline, const QColor& color = QColor(255, 136, 0));
// Keyframes at the given times with the given shapes.
TAoi Moving(const QString& name, std::initializer_list<std::pair<double, TAoiOutline>> keyframes, bool hold = false);
TAoiSet SetOf(std::initializer_list<TAoi> aois);

// A recording of a scripted gaze opened through a session, in a folder of its own.
class TAoiRecording
{
public:
    // The eye data's size and the player's; both 640 x 480 unless given.
    TAoiRecording(const TGazeScript& gaze, int samplesPerSecond, QSize eyedataSize = {640, 480},
                  QSize playerSize = {640, 480});

    TRecordingSession& Session() { return FSession; }
    QString Path(const QString& name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
    TRecordingSession FSession;
};
