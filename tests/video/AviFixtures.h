#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// AVI files made by the ffmpeg tools, and what those tools say about them.
class AviFixtures
{
public:
    AviFixtures();

    QString Path(const QString& name) const;
    // Runs `ffmpeg -y -v error <arguments> <path of name>` and returns the path.
    QString MakeWithFfmpeg(const QString& name, const QStringList& arguments) const;
    // A small test picture sequence of width x height at `rate`, `frames` long,
    // encoded with the given output arguments, with any further inputs muxed in.
    QString MakeTestVideo(const QString& name, int width, int height, const QString& rate, int frames,
                          const QStringList& outputArguments, const QStringList& moreInputs = {}) const;
    QString WriteBytes(const QString& name, const QByteArray& bytes) const;

    struct Probe
    {
        QString CodecName;
        QString CodecTag;
        QString FrameRate;
        QString Title;
        int Width = 0;
        int Height = 0;
        long Frames = 0;
        QString Container; // the demuxer's names, such as "matroska,webm"
        QString TimeBase;
        long Packets = 0; // counted by reading the whole stream
    };
    static Probe ProbeVideo(const QString& path);
    // A decoded picture as ffprobe shows it: its kind ("I", "P", "B") and the
    // time a player following FFmpeg's timing shows it at ("N/A" for none).
    struct ShownFrame
    {
        QString PictureType;
        QString Time;
    };
    static std::vector<ShownFrame> ShownFrames(const QString& path);
    // Every picture as the ffmpeg tool decodes it, in display order.
    static std::vector<QImage> DecodeWithFfmpeg(const QString& path, int width, int height);
    // The same pictures by frame number: an empty chunk repeats the picture before it.
    static std::vector<QImage> DecodeByFrameNumber(const QString& path, int width, int height);
    // The bytes of all the video stream's packets.
    static long PayloadBytes(const QString& path);
    static QString RunTool(const QString& program, const QStringList& arguments);

private:
    QTemporaryDir FDir;
};

// The largest difference of one colour channel between two pictures of equal
// size; 256 when sizes differ.
int MaxChannelDifference(const QImage& a, const QImage& b);
// The mean difference over all colour channels of two pictures of equal size.
double MeanChannelDifference(const QImage& a, const QImage& b);
