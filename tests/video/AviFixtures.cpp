/*
 * Builds, inspects and decodes video fixtures for tests by running the ffmpeg and ffprobe
 * command-line tools through QProcess, keeping the files under FDir. Tool calls made through
 * RunTool wait up to two minutes and turn a timeout, crash or nonzero exit into a
 * std::runtime_error. The probing methods read ffprobe's key=value text line by line into small
 * structs. The decoding methods cut ffmpeg's raw BGRA stream into QImages, and two free functions
 * compare pictures channel by channel.
 */
#include "AviFixtures.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

// Throws at once when FDir is not valid, so no test goes on without a folder for its files.
AviFixtures::AviFixtures()
{
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder");
}

QString AviFixtures::Path(const QString& name) const
{
    return FDir.filePath(name);
}

QString AviFixtures::RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // All three failures throw with the command line and its standard error, so a broken fixture
    // says why it broke.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(
            (program + " " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError()))
                .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString AviFixtures::MakeWithFfmpeg(const QString& name, const QStringList& arguments) const
{
    const QString path = Path(name);
    // -y lets a file of the same name be overwritten, and -v error keeps standard error to real
    // errors; the path goes last as ffmpeg's output.
    RunTool("ffmpeg", QStringList{"-y", "-v", "error"} + arguments + QStringList{path});
    return path;
}

QString AviFixtures::MakeTestVideo(const QString& name, int width, int height, const QString& rate, int frames,
                                   const QStringList& outputArguments, const QStringList& moreInputs) const
{
    // In RGB the source keeps odd sizes, which 4:2:0 would round down to even ones.
    const QString source = QString("testsrc2=size=%1x%2:rate=%3,format=rgb24").arg(width).arg(height).arg(rate);
    // ffmpeg applies options to the file named after them, so the order is: the lavfi input, any
    // extra inputs, then frame count and output options. The frame count is what ends the testsrc2
    // source.
    return MakeWithFfmpeg(name, QStringList{"-f", "lavfi", "-i", source} + moreInputs +
                                    QStringList{"-frames:v", QString::number(frames)} + outputArguments);
}

QString AviFixtures::WriteBytes(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    QFile file(path);
    // A short write counts as a failure just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture");
    return path;
}

AviFixtures::Probe AviFixtures::ProbeVideo(const QString& path)
{
    // -count_packets makes ffprobe read the stream to fill nb_read_packets, and the title tag
    // prints with a TAG: prefix, hence the key matched below.
    const QString text =
        RunTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                            "stream=codec_name,codec_tag_string,r_frame_rate,width,height,nb_frames,time_base,"
                            "nb_read_packets:stream_tags=title:format=format_name",
                            "-of", "default=noprint_wrappers=1", path});
    Probe probe;
    // section splits at the first '=' only, so a value holding '=' stays whole; unknown keys are
    // skipped and missing ones leave Probe's defaults, while a non-numeric value such as N/A reads
    // as 0.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QString key = line.section('=', 0, 0);
        const QString value = line.section('=', 1).trimmed();
        if (key == "codec_name")
            probe.CodecName = value;
        else if (key == "codec_tag_string")
            probe.CodecTag = value;
        else if (key == "r_frame_rate")
            probe.FrameRate = value;
        else if (key == "TAG:title")
            probe.Title = value;
        else if (key == "width")
            probe.Width = value.toInt();
        else if (key == "height")
            probe.Height = value.toInt();
        else if (key == "nb_frames")
            probe.Frames = value.toLong();
        else if (key == "format_name")
            probe.Container = value;
        else if (key == "time_base")
            probe.TimeBase = value;
        else if (key == "nb_read_packets")
            probe.Packets = value.toLong();
    }
    return probe;
}

std::vector<AviFixtures::ShownFrame> AviFixtures::ShownFrames(const QString& path)
{
    // compact=p=0 gives one line per frame, entries split by '|' with no section prefix.
    const QString text = RunTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                             "frame=pict_type,best_effort_timestamp_time", "-of", "compact=p=0", path});
    std::vector<ShownFrame> frames;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        ShownFrame frame;
        for (const QString& entry : line.split('|')) {
            const QString key = entry.section('=', 0, 0);
            const QString value = entry.section('=', 1).trimmed();
            if (key == "pict_type")
                frame.PictureType = value;
            else if (key == "best_effort_timestamp_time")
                frame.Time = value;
        }
        // Every line yields a frame, even one in which neither key was found.
        frames.push_back(frame);
    }
    return frames;
}

long AviFixtures::PayloadBytes(const QString& path)
{
    long total = 0;
    const QString text = RunTool(
        "ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=size", "-of", "csv=p=0", path});
    // csv=p=0 prints one packet size per line, so the sum is the stream's payload.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        total += line.toLong();
    return total;
}

std::vector<QImage> AviFixtures::DecodeByFrameNumber(const QString& path, int width, int height)
{
    const std::vector<QImage> pictures = DecodeWithFfmpeg(path, width, height);
    std::vector<long> chunks;
    const QString text = RunTool(
        "ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=dts", "-of", "csv=p=0", path});
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        chunks.push_back(line.toLong());
    // Sorted DTS values give each picture's frame number in turn.
    std::sort(chunks.begin(), chunks.end());
    if (chunks.size() != pictures.size())
        throw std::runtime_error("pictures and packets differ in number");
    std::vector<QImage> frames;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Gaps are filled by repeating the previous picture: DTS 0, 1, 4 give p0, p1, p1, p1, p2.
        // The first picture always lands at index 0.
        while (i > 0 && long(frames.size()) < chunks[i])
            frames.push_back(pictures[i - 1]);
        frames.push_back(pictures[i]);
    }
    return frames;
}

std::vector<QImage> AviFixtures::DecodeWithFfmpeg(const QString& path, int width, int height)
{
    QProcess process;
    // passthrough stops ffmpeg from dropping or duplicating pictures to fit a rate, and bgra bytes
    // match Format_RGB32's layout in little-endian memory.
    process.start("ffmpeg", {"-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-f", "rawvideo",
                             "-pix_fmt", "bgra", "-"});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg cannot decode " + path.toStdString());
    const QByteArray bytes = process.readAllStandardOutput();
    // Computed in qsizetype so a large picture cannot overflow int.
    const qsizetype frameBytes = qsizetype(width) * height * 4;
    std::vector<QImage> frames;
    // Only whole frames are taken; trailing bytes of a partial one are dropped.
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        QImage frame(reinterpret_cast<const uchar*>(bytes.constData() + at), width, height, QImage::Format_RGB32);
        // The copy owns its pixels, which the wrapping QImage borrowed from bytes, freed on
        // return.
        frames.push_back(frame.copy());
    }
    return frames;
}

int MaxChannelDifference(const QImage& a, const QImage& b)
{
    // 256 is one more than any channel difference can be, so mismatched sizes fail any threshold.
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
    return worst;
}

double MeanChannelDifference(const QImage& a, const QImage& b)
{
    // A null image also returns 256, which keeps the division below off a zero area.
    if (a.size() != b.size() || a.isNull())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                     std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // The mean spans three channels per pixel: one pixel of one, off by 30 in red only, gives 10.
    return total / (3.0 * x.width() * x.height());
}
