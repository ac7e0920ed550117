#pragma once

#include <QString>

struct AVDictionary;
struct AVOutputFormat;
struct AVRational;
class TAviCompressor;

// The kind of file a video is written as, told by the name's ending: ".mp4"
// and ".mkv" (any case) name MP4 and Matroska files, every other name an AVI
// file.
class TVideoContainer
{
public:
    TVideoContainer() = default; // an AVI file
    static TVideoContainer ForFile(const QString& fileName);
    // Whether the name ends in one of the endings that choose their own container.
    static bool NamesOwnContainer(const QString& fileName);

    bool IsAvi() const { return FKind == TKind::Avi; }
    // The muxer's name, such as "matroska".
    const char* FormatName() const;
    // "AVI", "MP4" or "Matroska", for messages.
    QString Name() const;
    // The compressor that writes the file when `chosen` is picked: MP4 and
    // Matroska files hold no plain bitmaps, so H.264 stands in for none there.
    const TAviCompressor* Compressor(const TAviCompressor* chosen) const;
    // Throws std::runtime_error with the message when this kind of file cannot
    // hold the compressor's video.
    void RefuseUnheld(const TAviCompressor& compressor) const;
    // The muxer's options for a stream of frames `timeBase` apart; the caller frees them.
    AVDictionary* HeaderOptions(AVRational timeBase) const;

private:
    enum class TKind { Avi, Mp4, Matroska };
    explicit TVideoContainer(TKind kind) : FKind(kind) {}
    const AVOutputFormat* Format() const;

    TKind FKind = TKind::Avi;
};
