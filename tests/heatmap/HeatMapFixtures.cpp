/*
 * Helpers for the heat map tests. They build gaze sample lists, blend colours and compute
 * luminance to predict pixels, and search an image for rendered text. A fixture writes recordings,
 * text lists, gradient pictures and videos into its temporary folder, and runs the command-line
 * heat map in this process with its output streams captured.
 */
#include "tests/heatmap/HeatMapFixtures.h"

#include "player/TCommandLineHeatMap.h"
#include "tests/support/TCapturedStream.h"
#include "tests/support/TEyedatWriter.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>

#include <cstdio>
#include <stdexcept>

std::vector<TGaze> Dwell(int x, int y, int count, int pupil)
{
    return std::vector<TGaze>(size_t(count), TGaze{uint32_t(x), uint32_t(y), uint32_t(pupil)});
}

std::vector<TGaze> Then(std::vector<TGaze> first, const std::vector<TGaze>& second)
{
    // `first` is taken by value so it can be extended and returned without touching the caller's
    // vector.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QRgb Blended(QRgb under, QRgb over)
{
    const int a = qAlpha(over);
    // A weighted integer average that rounds to the nearest value: with a = 128, u = 0 and o = 255
    // it gives (32640 + 127) / 255 = 128. An alpha of 255 gives `over` exactly and 0 gives
    // `under`.
    const auto mix = [a](int u, int o) { return (u * (255 - a) + o * a + 127) / 255; };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

double Luminance(QRgb colour)
{
    // Uses the BT.709 weights on the encoded channel values, scaled to 0 .. 1.
    return (0.2126 * qRed(colour) + 0.7152 * qGreen(colour) + 0.0722 * qBlue(colour)) / 255.0;
}

namespace {
// `text` as a painter draws it on white, cut to its inked pixels.
QImage TextPicture(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // Leaves one line height of margin on each side and makes the image three lines tall, so no
    // part of a glyph is clipped around the baseline at 2 × height.
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(metrics.height(), 2 * metrics.height(), text);
    painter.end();
    // `inked` grows to the union of every non-white pixel, and the copy crops the image to it.
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
        }
    }
    return image.copy(inked);
}

bool ShowsAt(const QImage& picture, const QImage& text, int left, int top)
{
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            // Compares exactly. The caller keeps `left` and `top` where the whole text fits inside
            // the picture.
            if (picture.pixel(left + x, top + y) != text.pixel(x, y))
                return false;
        }
    }
    return true;
}
} // namespace

bool ShowsText(const QImage& picture, const QRect& area, const QString& text, const QFont& font)
{
    const QImage inked = TextPicture(text, font);
    const QRect within = area.intersected(picture.rect());
    // Tries every place where the cropped text fits wholly inside the area, after the area is
    // clipped to the picture. The + 1 is needed because QRect's right() and bottom() are
    // inclusive.
    for (int top = within.top(); top + inked.height() <= within.bottom() + 1; ++top) {
        for (int left = within.left(); left + inked.width() <= within.right() + 1; ++left) {
            if (ShowsAt(picture, inked, left, top))
                return true;
        }
    }
    return false;
}

QString HeatMapFixtures::Recording(const QString& name, const std::vector<TGaze>& samples, int rate) const
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(rate);
    // The record that ends a recording is never kept, so one more follows.
    std::vector<std::array<uint32_t, 3>> records(samples.begin(), samples.end());
    records.push_back({0, 0, 0});
    writer.AddSegment(records);
    writer.Save(Path(name).toStdString());
    return Path(name);
}

QString HeatMapFixtures::Text(const QString& name, const QStringList& lines) const
{
    QFile file(Path(name));
    // An empty list writes an empty file. Otherwise each line ends with a newline. A failed open
    // or write throws.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.isEmpty() ? QByteArray() : (lines.join('\n') + '\n').toUtf8()) < 0)
        throw std::runtime_error("cannot write the test file");
    return Path(name);
}

QImage HeatMapFixtures::Gradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    return picture;
}

QString HeatMapFixtures::Picture(const QString& name, QSize size) const
{
    if (!Gradient(size).save(Path(name), "PNG"))
        throw std::runtime_error("cannot write the test picture");
    return Path(name);
}

QString HeatMapFixtures::Video(const QString& name, QSize size, int seconds) const
{
    // The lavfi source is navy, and its filled red box is enabled from t ≥ 1 s.
    const QString source = QString("color=c=navy:size=%1x%2:rate=25,drawbox=c=red:t=fill:enable='gte(t,1)'")
                               .arg(size.width())
                               .arg(size.height());
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                            QString::number(25 * seconds), "-c:v", "mjpeg", "-q:v", "2", Path(name)});
    // Waits up to 60 s. A timeout or a non-zero exit throws with ffmpeg's error output.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    return Path(name);
}

HeatMapFixtures::TRun HeatMapFixtures::Run(const QStringList& arguments) const
{
    const TCapturedStream out;
    const TCapturedStream err;
    TRun run;
    // Passes SettingsPath, so the run reads its settings from the fixture's folder and not from
    // the user's.
    run.ExitCode = TCommandLineHeatMap::Run(arguments, SettingsPath(), out.File(), err.File());
    run.Out = out.Text();
    run.Err = err.Text();
    return run;
}
