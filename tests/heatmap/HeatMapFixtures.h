#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using TGaze = std::array<uint32_t, 3>; // horizontal, vertical, pupil

// `count` samples resting at (x, y) with a pupil of `pupil`.
std::vector<TGaze> Dwell(int x, int y, int count, int pupil = 20);
// `first` followed by `second`.
std::vector<TGaze> Then(std::vector<TGaze> first, const std::vector<TGaze>& second);

// One pixel of `under` with `over` laid on it at `over`'s alpha, as the heat map blends.
QRgb Blended(QRgb under, QRgb over);
// Relative luminance of a colour, 0 .. 1.
double Luminance(QRgb colour);
// Whether `text`, drawn in black on white in `font`, shows pixel for pixel
// somewhere within `area` of `picture`.
bool ShowsText(const QImage& picture, const QRect& area, const QString& text, const QFont& font);

// Recordings, pictures and videos in a folder of their own, and runs of
// `vistrel --heatmap` in this process.
class HeatMapFixtures
{
public:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // An EYEDAT recording of these samples at `rate` per second.
    QString Recording(const QString& name, const std::vector<TGaze>& samples, int rate = 60) const;
    // A text file of these lines, such as a list of recordings.
    QString Text(const QString& name, const QStringList& lines) const;
    // A PNG picture of `size` with a colour gradient, so any pixel of it is known.
    QString Picture(const QString& name, QSize size) const;
    static QImage Gradient(QSize size);
    // A video of `seconds` at 25 frames per second, navy for its first second and red
    // after, made by the ffmpeg command line.
    QString Video(const QString& name, QSize size, int seconds) const;
    // The settings file the runs read.
    QString SettingsPath() const { return Path("Vistrel.ini"); }

    struct TRun
    {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };
    TRun Run(const QStringList& arguments) const;

private:
    QTemporaryDir FDir;
};
