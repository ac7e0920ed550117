#include "video/TVideoContainer.h"

#include "video/TAviCompressor.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <stdexcept>

namespace {
const char* const DefaultCompressor = "H264";
} // namespace

TVideoContainer TVideoContainer::ForFile(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return TVideoContainer(TKind::Mp4);
    if (fileName.endsWith(QLatin1String(".mkv"), Qt::CaseInsensitive))
        return TVideoContainer(TKind::Matroska);
    return TVideoContainer(TKind::Avi);
}

bool TVideoContainer::NamesOwnContainer(const QString& fileName)
{
    return !ForFile(fileName).IsAvi();
}

const char* TVideoContainer::FormatName() const
{
    switch (FKind) {
    case TKind::Mp4: return "mp4";
    case TKind::Matroska: return "matroska";
    case TKind::Avi: break;
    }
    return "avi";
}

QString TVideoContainer::Name() const
{
    switch (FKind) {
    case TKind::Mp4: return QStringLiteral("MP4");
    case TKind::Matroska: return QStringLiteral("Matroska");
    case TKind::Avi: break;
    }
    return QStringLiteral("AVI");
}

const TAviCompressor* TVideoContainer::Compressor(const TAviCompressor* chosen) const
{
    if (chosen || IsAvi())
        return chosen;
    return TAviCompressor::Find(QString::fromLatin1(DefaultCompressor));
}

const AVOutputFormat* TVideoContainer::Format() const
{
    return av_guess_format(FormatName(), nullptr, nullptr);
}

void TVideoContainer::RefuseUnheld(const TAviCompressor& compressor) const
{
    if (IsAvi())
        return;
    const AVOutputFormat* format = Format();
    const AVCodecID codec = compressor.CodecId();
    // A codec the muxer has a tag for, or one it names itself, is written as
    // such; Matroska takes the bitmap codecs through its compatibility mode.
    const bool held = format && codec != AV_CODEC_ID_NONE &&
                      (av_codec_get_tag(format->codec_tag, codec) != 0 ||
                       avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) == 1);
    if (!held)
        throw std::runtime_error(
            QStringLiteral("%1 files cannot hold %2 video; choose another compressor or an AVI file.")
                .arg(Name(), compressor.FourCC())
                .toStdString());
}

AVDictionary* TVideoContainer::HeaderOptions(AVRational timeBase) const
{
    AVDictionary* options = nullptr;
    switch (FKind) {
    case TKind::Avi:
        // Rows go in bottom-up, so the header keeps a positive height as plain bitmaps do.
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
        break;
    case TKind::Mp4:
        // The track counts in frames, so a reader finds the rate exactly.
        av_dict_set_int(&options, "video_track_timescale", timeBase.den, 0);
        break;
    case TKind::Matroska: break;
    }
    return options;
}
