#pragma once

#include "video/TAvPointers.h"

#include <QString>

#include <vector>

// An FFmpeg encoder offered under a four-character code, with the way the
// writer's quality (0..10000) reaches it.
class TAviCompressor
{
public:
    enum class TQualityControl { QScale, Crf, None };

    // Every compressor the writer knows, in the order the list shows them.
    static const std::vector<TAviCompressor>& All();
    // The compressor of a code (any case), or nullptr.
    static const TAviCompressor* Find(const QString& fourCC);

    QString FourCC() const { return QString::fromLatin1(FFourCC); }
    // "CODE name", the entry of the compressor list.
    QString ListEntry() const;
    uint32_t Tag() const;
    // Whether this machine's libavcodec has the encoder and it takes such frames.
    bool Opens(int width, int height) const;
    // An opened encoder; nullptr when it refuses the frame size or rate.
    // `globalHeader` keeps the stream's parameter sets out of the packets, for
    // containers that store them once in the header; without `reordered` the
    // encoder codes every picture in the order it is shown (no B-frames), for
    // containers that carry no presentation times.
    TAvCodecContextPtr OpenEncoder(int width, int height, AVRational timeBase, int quality, bool globalHeader = false,
                                   bool reordered = true) const;
    AVPixelFormat PixelFormat() const { return FPixelFormat; }
    // The codec its encoder writes; AV_CODEC_ID_NONE when this libavcodec lacks the encoder.
    AVCodecID CodecId() const;
    // The per-frame quality the q-scale encoders need besides the global one.
    int FrameQuality(int quality) const;

private:
    TAviCompressor(const char* fourCC, const char* encoder, AVPixelFormat pixelFormat, TQualityControl control);
    void ApplyQuality(AVCodecContext& encoder, int quality) const;

    const char* FFourCC;
    const char* FEncoder;
    AVPixelFormat FPixelFormat;
    TQualityControl FQualityControl;
};
