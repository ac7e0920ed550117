#include "video/TAviReader.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
const char* const NoFrameMessage = "Cannot find the address of a decompressed video frame.";
// Larger pictures are refused before the decoder allocates them.
constexpr int64_t MaxPixels = int64_t(8192) * 8192;

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void Fail(const char* format, const QString& filename)
{
    Fail(QString::fromUtf8(format).replace(QStringLiteral("%s"), filename));
}

[[noreturn]] void FailNoFrame()
{
    throw std::runtime_error(NoFrameMessage);
}
} // namespace

TAviReader::TAviReader() : FPacket(av_packet_alloc()), FDecoded(av_frame_alloc()), FPicture(av_frame_alloc())
{
    if (!FPacket || !FDecoded || !FPicture)
        throw std::bad_alloc();
}

TAviReader::~TAviReader()
{
    Close();
}

void TAviReader::Open(const QString& Filename)
{
    // An earlier file would otherwise stay open with nothing left to release it.
    Close();
    OpenFile(Filename);
    FindVideoStream(Filename);
    ReadStreamInfo();
    DeriveValues(Filename);
    OpenDecompressor();
    BuildIndex();
}

void TAviReader::OpenFile(const QString& filename)
{
    FAviFile = avformat_alloc_context();
    if (!FAviFile)
        throw std::bad_alloc();
    // Timestamps exactly as the file stores them: chunk numbers, nothing guessed.
    FAviFile->flags |= AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avformat_open_input(&FAviFile, QFile::encodeName(filename).constData(), avi, nullptr) < 0)
        Fail("Cannot open AVI file %s.", filename); // avformat_open_input has freed the context
}

void TAviReader::FindVideoStream(const QString& filename)
{
    for (unsigned i = 0; i < FAviFile->nb_streams; ++i) {
        AVStream* stream = FAviFile->streams[i];
        if (!FAviStream && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            FAviStream = stream;
        else
            stream->discard = AVDISCARD_ALL;
    }
    if (!FAviStream)
        Fail("Cannot open stream for AVI file %s.", filename);
}

void TAviReader::ReadStreamInfo()
{
    // The demuxer keeps the header's scale and rate as the time base and its
    // length as the frame count; the picture size is the bitmap header's.
    const AVRational timeBase = FAviStream->time_base;
    const AVCodecParameters* parameters = FAviStream->codecpar;
    if (timeBase.num <= 0 || timeBase.den <= 0 || parameters->width < 0 || parameters->height < 0)
        Fail(QStringLiteral("Cannot read stream info."));
    FAviInfo = TAviStreamInfo();
    FAviInfo.dwScale = uint32_t(timeBase.num);
    FAviInfo.dwRate = uint32_t(timeBase.den);
    FAviInfo.dwLength = uint32_t(std::clamp<int64_t>(FAviStream->nb_frames, 0, std::numeric_limits<uint32_t>::max()));
    FAviInfo.rcFrame.right = parameters->width;
    FAviInfo.rcFrame.bottom = parameters->height;
}

void TAviReader::DeriveValues(const QString& filename)
{
    const double fps = FAviInfo.dwScale == 0 ? 0.0 : std::nearbyint(double(FAviInfo.dwRate) / double(FAviInfo.dwScale));
    // A whole rate of 0 would divide by zero below; one beyond 16 bits would wrap.
    if (fps < 1)
        Fail("The frame rate of AVI file %s rounds to 0 frames per second.", filename);
    if (fps > std::numeric_limits<int16_t>::max())
        Fail("The frame rate of AVI file %s is too high.", filename);
    FFPS = int16_t(fps);
    FFrameRate = 1000.0 / FFPS;
    FFrameCount = int32_t(std::min<uint32_t>(FAviInfo.dwLength, std::numeric_limits<int32_t>::max()));
    const double duration = std::nearbyint(double(FAviInfo.dwLength) / FFPS * 1000);
    FDuration = uint32_t(std::min<double>(duration, std::numeric_limits<uint32_t>::max()));
    FWidth = uint32_t(FAviInfo.rcFrame.right - FAviInfo.rcFrame.left);
    FHeight = uint32_t(FAviInfo.rcFrame.bottom - FAviInfo.rcFrame.top);
}

void TAviReader::OpenDecompressor()
{
    const AVCodec* codec = avcodec_find_decoder(FAviStream->codecpar->codec_id);
    if (!codec)
        Fail(QStringLiteral("Cannot find a suitable AVI decompressor."));
    TAvCodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        throw std::bad_alloc();
    decoder->thread_count = 0;
    decoder->max_pixels = MaxPixels;
    decoder->pkt_timebase = FAviStream->time_base;
    if (avcodec_parameters_to_context(decoder.get(), FAviStream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        Fail(QStringLiteral("Cannot find a suitable AVI decompressor."));
    FAviFrame = std::move(decoder);
}

void TAviReader::BuildIndex()
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(FAviStream->codecpar->codec_id);
    const bool intraOnly = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    const int count = avformat_index_get_entries_count(FAviStream);
    if (count == 0) {
        ScanPackets(intraOnly);
    } else {
        // Empty chunks in the file's index hold no picture.
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(FAviStream, i);
            if (entry->size > 0)
                FIndex.Add(entry->timestamp, intraOnly || (entry->flags & AVINDEX_KEYFRAME));
        }
    }
    FIndex.Finish();
}

// A file without an index is read through once; its key frames are then unknown
// but for intra-only codecs, so decoding starts at the first picture.
void TAviReader::ScanPackets(bool intraOnly)
{
    while (ReadVideoPacket()) {
        FIndex.Add(FPacket->dts, intraOnly);
        av_packet_unref(FPacket.get());
    }
}

bool TAviReader::Active() const
{
    return FAviStream && FAviFrame;
}

QImage TAviReader::GetFrame(uint32_t FrameNumber)
{
    if (!Active() || FIndex.Empty() || int64_t(FrameNumber) > std::max<int64_t>(FIndex.LastFrame(), FFrameCount - 1))
        FailNoFrame();
    const std::ptrdiff_t target = FIndex.EntryFor(FrameNumber);
    if (target == TAviFrameIndex::None)
        FailNoFrame();
    if (target != FPictureEntry) {
        const bool decodeOn = FPositioned && !FDrained && FIndex.ReachableByDecodingOn(FNextEntry, std::size_t(target));
        if (!decodeOn)
            Seek(FIndex.KeyAtOrBefore(std::size_t(target)));
        DecodeUntil(std::size_t(target));
    }
    // A picture missing from the file shows the last one before it.
    if (!FPicture->data[0])
        FailNoFrame();
    QImage image = FConverter.ToImage(*FPicture);
    if (image.isNull())
        FailNoFrame();
    return image;
}

void TAviReader::Seek(std::size_t keyEntry)
{
    FPositioned = false;
    const int64_t frame = FIndex.FrameAt(keyEntry);
    if (av_seek_frame(FAviFile, FAviStream->index, frame, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        FailNoFrame();
    avcodec_flush_buffers(FAviFrame.get());
    av_frame_unref(FPicture.get());
    FPictureEntry = std::ptrdiff_t(keyEntry) - 1;
    FNextEntry = keyEntry;
    FSkipBefore = frame;
    FDrained = false;
    FPositioned = true;
}

// Pictures leave the decoder in display order, one per entry from the key
// entry on; counting them also holds for codecs that reorder frames.
void TAviReader::DecodeUntil(std::size_t target)
{
    while (FPictureEntry < std::ptrdiff_t(target)) {
        const int result = avcodec_receive_frame(FAviFrame.get(), FDecoded.get());
        if (result == 0)
            TakePicture();
        else if (result == AVERROR(EAGAIN) && !FDrained)
            FeedDecoder();
        else if (result == AVERROR_EOF || result == AVERROR(EAGAIN))
            return;
        else
            SkipPicture();
    }
}

bool TAviReader::ReadVideoPacket()
{
    while (av_read_frame(FAviFile, FPacket.get()) >= 0) {
        if (FPacket->stream_index == FAviStream->index && FPacket->size > 0)
            return true;
        av_packet_unref(FPacket.get());
    }
    return false;
}

void TAviReader::FeedDecoder()
{
    bool found = ReadVideoPacket();
    // A seek may land on chunks before the wanted key frame.
    while (found && FPacket->dts != AV_NOPTS_VALUE && FPacket->dts < FSkipBefore) {
        av_packet_unref(FPacket.get());
        found = ReadVideoPacket();
    }
    if (!found) {
        avcodec_send_packet(FAviFrame.get(), nullptr);
        FDrained = true;
        return;
    }
    const int result = avcodec_send_packet(FAviFrame.get(), FPacket.get());
    av_packet_unref(FPacket.get());
    if (result < 0 && result != AVERROR(EAGAIN))
        SkipPicture();
}

void TAviReader::TakePicture()
{
    av_frame_unref(FPicture.get());
    av_frame_move_ref(FPicture.get(), FDecoded.get());
    FPictureEntry = std::ptrdiff_t(FNextEntry++);
}

// A chunk the decoder rejects keeps the previous picture in its place.
void TAviReader::SkipPicture()
{
    FPictureEntry = std::ptrdiff_t(FNextEntry++);
}

void TAviReader::Close()
{
    if (FAviFile)
        avformat_close_input(&FAviFile);
    FAviStream = nullptr;
    FAviFrame.reset();
    FIndex.Clear();
    av_frame_unref(FPicture.get());
    FPictureEntry = TAviFrameIndex::None;
    FNextEntry = 0;
    FPositioned = false;
    FDrained = false;
}
