#include "video/TAviReader.h"

#include "video/TInputFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {
const char* const NoFrameMessage = "Cannot find the address of a decompressed video frame.";
// Larger pictures are refused before the decoder allocates them.
constexpr int64_t MaxSide = 8192;
constexpr int64_t MaxPixels = MaxSide * MaxSide;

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

// What a file the AVI demuxer refuses is, when FFmpeg knows it as a video of
// another kind: " It is an MP4 video; ...", or nothing.
QString OtherKindOfVideo(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray head = file.read(1 << 16);
    const int size = int(head.size());
    head.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = reinterpret_cast<unsigned char*>(head.data());
    probe.buf_size = size;
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    if (!format || std::strcmp(format->name, "avi") == 0)
        return QString();
    const QString name = QString::fromUtf8(format->name);
    const QString kind = name.contains(QLatin1String("mp4"))        ? QStringLiteral("an MP4 video")
                         : name.contains(QLatin1String("matroska")) ? QStringLiteral("a Matroska video")
                                                                    : QStringLiteral("a file of the kind \"%1\"")
                                                                          .arg(QString::fromUtf8(format->long_name));
    return QStringLiteral(" It is %1; Vistrel reads AVI videos only.").arg(kind);
}
} // namespace

TAviReader::TAviReader()
    : FPacket(av_packet_alloc()), FDecoded(av_frame_alloc()), FPicture(av_frame_alloc()), FPending(av_frame_alloc()),
      FAhead([this] { return DecodeAhead(); }, [this] { return DecodeWhileIdle(); })
{
    if (!FPacket || !FDecoded || !FPicture || !FPending)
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
    FThreads = 0;
    OpenFile(Filename);
    OpenStreams(Filename);
}

void TAviReader::OpenBytes(const QByteArray& Bytes, const QString& Name, int threads)
{
    Close();
    FThreads = threads;
    OpenMemory(Bytes, Name);
    OpenStreams(Name);
}

void TAviReader::OpenStreams(const QString& Filename)
{
    FindVideoStream(Filename);
    ReadStreamInfo();
    DeriveValues(Filename);
    OpenDecompressor();
    BuildIndex();
    Prime();
}

void TAviReader::OpenFile(const QString& filename)
{
    const QString problem = TInputFile::Problem(filename);
    if (!problem.isEmpty())
        Fail(QStringLiteral("Cannot open AVI file %1. %2.").arg(filename, problem));
    FAviFile = avformat_alloc_context();
    if (!FAviFile)
        throw std::bad_alloc();
    // Timestamps exactly as the file stores them: chunk numbers, nothing guessed.
    FAviFile->flags |= AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avformat_open_input(&FAviFile, QFile::encodeName(filename).constData(), avi, nullptr) < 0)
        Fail(QStringLiteral("Cannot open AVI file %1.").arg(filename) + OtherKindOfVideo(filename)); // context freed
}

void TAviReader::OpenMemory(const QByteArray& bytes, const QString& name)
{
    constexpr int BufferSize = 4096;
    FMemory = bytes;
    FMemoryAt = 0;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    FMemoryInput = buffer ? avio_alloc_context(buffer, BufferSize, 0, this, ReadMemory, nullptr, SeekMemory) : nullptr;
    FAviFile = FMemoryInput ? avformat_alloc_context() : nullptr;
    if (!FAviFile) {
        if (!FMemoryInput)
            av_free(buffer);
        throw std::bad_alloc();
    }
    FAviFile->pb = FMemoryInput;
    FAviFile->flags |= AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN | AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&FAviFile, nullptr, av_find_input_format("avi"), nullptr) < 0)
        Fail("Cannot open AVI file %s.", name);
}

int TAviReader::ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto* reader = static_cast<TAviReader*>(opaque);
    const int64_t left = reader->FMemory.size() - reader->FMemoryAt;
    if (left <= 0)
        return AVERROR_EOF;
    const int count = int(std::min<int64_t>(left, size));
    std::memcpy(buffer, reader->FMemory.constData() + reader->FMemoryAt, std::size_t(count));
    reader->FMemoryAt += count;
    return count;
}

int64_t TAviReader::SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto* reader = static_cast<TAviReader*>(opaque);
    const int64_t size = reader->FMemory.size();
    int64_t at = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: at = offset; break;
    case SEEK_CUR: at = reader->FMemoryAt + offset; break;
    case SEEK_END: at = size + offset; break;
    default: return AVERROR(EINVAL);
    }
    if (at < 0 || at > size)
        return AVERROR(EINVAL);
    reader->FMemoryAt = at;
    return at;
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
    // Times come from the exact rate, not the whole one: at 30000/1001 a whole
    // 30 would put the video 3.6 s ahead of the eye data after an hour.
    FFrameRate = 1000.0 * FAviInfo.dwScale / FAviInfo.dwRate;
    FFrameCount = int32_t(std::min<uint32_t>(FAviInfo.dwLength, std::numeric_limits<int32_t>::max()));
    const double duration = std::nearbyint(double(FAviInfo.dwLength) * FAviInfo.dwScale * 1000 / FAviInfo.dwRate);
    FDuration = uint32_t(std::min<double>(duration, std::numeric_limits<uint32_t>::max()));
    FWidth = uint32_t(FAviInfo.rcFrame.right - FAviInfo.rcFrame.left);
    FHeight = uint32_t(FAviInfo.rcFrame.bottom - FAviInfo.rcFrame.top);
    // Too large to decode is no lack of a decompressor.
    if (int64_t(FWidth) * FHeight > MaxPixels)
        Fail(QStringLiteral("The pictures of AVI file %1 are %2 x %3 pixels, more than the %4 x %4 that can be "
                            "decoded.")
                 .arg(filename)
                 .arg(FWidth)
                 .arg(FHeight)
                 .arg(MaxSide));
}

void TAviReader::OpenDecompressor()
{
    const AVCodec* codec = avcodec_find_decoder(FAviStream->codecpar->codec_id);
    if (!codec)
        Fail(QStringLiteral("Cannot find a suitable AVI decompressor."));
    TAvCodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        throw std::bad_alloc();
    decoder->thread_count = FThreads;
    decoder->max_pixels = MaxPixels;
    decoder->pkt_timebase = FAviStream->time_base;
    if (avcodec_parameters_to_context(decoder.get(), FAviStream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        Fail(QStringLiteral("Cannot find a suitable AVI decompressor."));
    FAviFrame = std::move(decoder);
    const AVCodecParameters* parameters = FAviStream->codecpar;
    FClosedKeys.Reset(parameters->codec_id, parameters->extradata, parameters->extradata_size);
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

void TAviReader::SetAccess(TFrameAccess access)
{
    SetCacheWindow(access == TFrameAccess::OneWay ? TFrameCache::NoPictures : TFrameCache::DefaultWindow);
}

void TAviReader::SetCacheWindow(TFrameCache::TWindow window)
{
    const std::lock_guard lock(FLock);
    FCache.SetWindow(window);
}

TFrameCache::TWindow TAviReader::CacheWindow() const
{
    const std::lock_guard lock(FLock);
    return FCache.Window();
}

std::size_t TAviReader::KeptPictures() const
{
    const std::lock_guard lock(FLock);
    return FCache.Count();
}

bool TAviReader::Active() const
{
    return FAviStream && FAviFrame;
}

QImage TAviReader::GetFrame(uint32_t FrameNumber)
{
    const TAvFramePtr picture = GetPicture(FrameNumber);
    QImage image = FConverter.ToImage(*picture);
    if (image.isNull())
        FailNoFrame();
    return image;
}

TAvFramePtr TAviReader::GetPicture(uint32_t FrameNumber)
{
    if (!Active() || FIndex.Empty() || int64_t(FrameNumber) > std::max<int64_t>(FIndex.LastFrame(), FFrameCount - 1))
        FailNoFrame();
    const std::ptrdiff_t target = FIndex.EntryFor(FrameNumber);
    if (target == TAviFrameIndex::None)
        FailNoFrame();
    TAvFramePtr picture = TakePicture(FrameNumber, target);
    if (CacheWindow().Ahead > 0)
        FAhead.Wake();
    return picture;
}

// A reference to the picture of `target`, the entry of frame `frameNumber`,
// which stays as it is while the worker decodes on.
TAvFramePtr TAviReader::TakePicture(uint32_t frameNumber, std::ptrdiff_t target)
{
    ++FWaiting;
    std::unique_lock lock(FLock);
    --FWaiting;
    // Past the last picture a cut file delivers, every frame shows that picture.
    const std::ptrdiff_t asked = target;
    if (FEndEntry != TAviFrameIndex::None)
        target = std::min(target, FEndEntry);
    // Playback at any speed asks for frames a few on from the one shown.
    const std::ptrdiff_t shown = FCache.Focus();
    FSteppingOn = (target > shown && target <= LastAhead()) || (target == shown && FSteppingOn);
    const AVFrame& picture = PictureOf(target);
    if (int64_t(frameNumber) > FIndex.LastFrame() || (FEndEntry != TAviFrameIndex::None && asked > FEndEntry) ||
        (std::size_t(target) < FRefused.size() && FRefused[std::size_t(target)]))
        NoteUndecoded(frameNumber);
    // A picture missing from the file shows the last one before it.
    if (!picture.data[0])
        FailNoFrame();
    TAvFramePtr taken(av_frame_alloc());
    if (!taken)
        throw std::bad_alloc();
    if (av_frame_ref(taken.get(), &picture) < 0)
        FailNoFrame();
    return taken;
}

// A step of the worker: the next picture ahead of the frame asked for, while
// the decoder stands between that frame and the end of the window ahead; then,
// unless frames are asked for a few on each time as in playback, the pictures
// a step back will need soon.
bool TAviReader::DecodeAhead()
{
    return WorkerStep([this] {
        const std::ptrdiff_t ahead = AheadTarget();
        return ahead != TAviFrameIndex::None || FSteppingOn ? ahead : BehindTarget(false);
    });
}

// A step of the worker while no frame is asked for: any picture missing behind
// the frame shown, so that stepping back needs no decoding; then the decoder
// goes on again to the end of the window ahead.
bool TAviReader::DecodeWhileIdle()
{
    return WorkerStep([this] {
        if (const std::ptrdiff_t ahead = AheadTarget(); ahead != TAviFrameIndex::None)
            return ahead;
        const std::ptrdiff_t behind = BehindTarget(true);
        return behind != TAviFrameIndex::None ? behind : ResumeTarget();
    });
}

// One picture on the way to the entry `target` names, seeking first when
// decoding on does not lead there. The worker leaves off when a caller waits,
// when decoding gives no more pictures, and at a failure, which the caller
// meets again when it asks.
bool TAviReader::WorkerStep(const std::function<std::ptrdiff_t()>& target)
{
    if (FWaiting > 0)
        return false;
    const std::lock_guard lock(FLock);
    const std::ptrdiff_t wanted = target();
    if (wanted == TAviFrameIndex::None)
        return false;
    try {
        if (!FPositioned || wanted <= FPictureEntry ||
            !FIndex.ReachableByDecodingOn(std::size_t(FPictureEntry + 1), std::size_t(wanted),
                                          EntersEarlier(std::size_t(wanted)))) {
            Seek(std::size_t(wanted));
            return true;
        }
        const std::ptrdiff_t from = FPictureEntry;
        DecodeUntil(FPictureEntry + 1);
        return FPictureEntry > from;
    } catch (const std::exception&) {
        return false;
    }
}

std::ptrdiff_t TAviReader::LastAhead() const
{
    return std::min(FCache.Focus() + FCache.Window().Ahead, std::ptrdiff_t(FIndex.Size()) - 1);
}

// The first picture missing up to the end of the window ahead, decoded on to
// from where the decoder stands; when it stands elsewhere, only while frames
// are asked for a few on each time.
std::ptrdiff_t TAviReader::AheadTarget() const
{
    const std::ptrdiff_t focus = FCache.Focus();
    const bool onTrack = FPositioned && FPictureEntry >= focus;
    if (FEndEntry != TAviFrameIndex::None || !(onTrack || FSteppingOn))
        return TAviFrameIndex::None;
    for (std::ptrdiff_t entry = onTrack ? FPictureEntry + 1 : focus + 1; entry <= LastAhead(); ++entry)
        if (!FCache.Find(entry))
            return entry;
    return TAviFrameIndex::None;
}

// The entry the worker decodes up to for the pictures missing just behind the
// focus, all of them kept on the way. Frames asked for one by one start it
// once the pictures kept just behind fill no more than half the reach behind,
// early enough for a person stepping back to find the next ones ready, over a
// key too, and late enough for each fill to keep many; a pause starts it for
// any picture missing. Each focus starts at most one fill of each kind, which
// goes on while the walker steps back towards it: a picture the limit in bytes
// turns away is not fetched again. Intra-only video is a decode a picture
// whichever way it is stepped, and a stream cut short is left alone.
std::ptrdiff_t TAviReader::BehindTarget(bool idle)
{
    const std::ptrdiff_t focus = FCache.Focus();
    const bool filling = FFillTo != TAviFrameIndex::None && FFillTo < focus && FCache.Wants(FFillTo) &&
                         FPositioned && FPictureEntry < FFillTo;
    if (filling)
        return FFillTo;
    if (FEndEntry != TAviFrameIndex::None || (FFilledFor == focus && (FFilledIdle || !idle)))
        return TAviFrameIndex::None;
    FFilledFor = focus;
    FFilledIdle = idle;
    FFillTo = TAviFrameIndex::None;
    const std::ptrdiff_t reach = std::min<std::ptrdiff_t>(focus, FCache.ReachBehind());
    std::ptrdiff_t kept = 0;
    while (kept < reach && FCache.Find(focus - 1 - kept))
        ++kept;
    const std::ptrdiff_t missing = focus - 1 - kept;
    const bool soon = idle || kept <= reach / 2;
    const bool costsMore = kept < reach && std::ptrdiff_t(FIndex.EntryPoint(std::size_t(missing),
                                                                              EntersEarlier(std::size_t(missing)))) < missing;
    if (soon && costsMore)
        FFillTo = missing;
    return FFillTo;
}

std::ptrdiff_t TAviReader::ResumeTarget() const
{
    const std::ptrdiff_t focus = FCache.Focus();
    const bool inWindow = FPictureEntry >= focus - FCache.Window().Behind && FPictureEntry < LastAhead();
    return FPositioned && inWindow ? LastAhead() : TAviFrameIndex::None;
}

// A kept picture is the one decoding would give again: each is kept under the
// entry it was named when taken. Taking it leaves the decoder where it stands.
const AVFrame& TAviReader::PictureOf(std::ptrdiff_t target)
{
    FCache.SetFocus(target);
    if (target == FPictureEntry)
        return *FPicture;
    if (const AVFrame* kept = FCache.Find(target))
        return *kept;
    const bool decodeOn = FPositioned && target > FPictureEntry &&
                          FIndex.ReachableByDecodingOn(std::size_t(FPictureEntry + 1), std::size_t(target),
                                                       EntersEarlier(std::size_t(target)));
    if (!decodeOn)
        Seek(std::size_t(target));
    DecodeUntil(target);
    return *FPicture;
}

// Whether pictures leave the decoder out of chunk order shows in the first
// ones, before any frame is asked for by number.
void TAviReader::Prime()
{
    if (FIndex.Empty())
        return;
    try {
        Seek(0);
        ReceivePicture();
    } catch (const std::runtime_error&) {
        // GetFrame gives the message when a frame is asked for.
    }
    if (FReorders || !FPositioned)
        ForgetPictures();
}

void TAviReader::Seek(std::size_t target)
{
    ForgetPictures();
    const std::size_t key = FIndex.KeyAtOrBefore(target);
    ReadKey(key);
    const std::size_t start = FIndex.EntryPoint(target, EntersEarlier(target));
    const int64_t frame = FIndex.FrameAt(start);
    if (av_seek_frame(FAviFile, FAviStream->index, frame, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        FailNoFrame();
    avcodec_flush_buffers(FAviFrame.get());
    FPictureEntry = std::ptrdiff_t(key) - 1;
    FAcceptFrom = std::ptrdiff_t(key);
    FNextEntry = std::ptrdiff_t(key);
    FEntryPoint = std::ptrdiff_t(start);
    FRunCounts = FReorders;
    FLastPts = AV_NOPTS_VALUE;
    FSkipBefore = frame;
    FPositioned = true;
}

// A reordering stream is entered one key earlier, for the pictures shown before
// an open group's key, unless that key closes the group off. A key not read yet
// is taken to close it: a seek reads it before it decides.
bool TAviReader::EntersEarlier(std::size_t target) const
{
    const std::size_t key = FIndex.KeyAtOrBefore(target);
    return FReorders && !FClosedKeys.Closed(key) && !FClosedKeys.Unread(key);
}

// Whether a key closes its group shows in its packet, so a fresh reader reads it
// before it decodes rather than decoding the group before an IDR for nothing.
void TAviReader::ReadKey(std::size_t key)
{
    if (!FReorders || !FClosedKeys.Unread(key))
        return;
    const int64_t frame = FIndex.FrameAt(key);
    const bool found = av_seek_frame(FAviFile, FAviStream->index, frame, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0 &&
                       ReadVideoPacketFrom(frame) && FPacket->dts == frame;
    FClosedKeys.Note(key, found ? *FPacket : AVPacket{});
    av_packet_unref(FPacket.get());
}

// Entered one key early, the pictures before the key of the frame asked for are
// named and kept too when the key entered at turns out to close its group off:
// the steps back over them then need no decoding.
void TAviReader::AcceptFromClosedEntryPoint(std::ptrdiff_t entry)
{
    if (FRunCounts && entry == FEntryPoint && entry < FAcceptFrom && FClosedKeys.Closed(std::size_t(entry))) {
        FAcceptFrom = entry;
        FNextEntry = entry;
        FPictureEntry = entry - 1;
    }
}

void TAviReader::ForgetPictures()
{
    FPositioned = false;
    FDrained = false;
    av_frame_unref(FPicture.get());
    av_frame_unref(FPending.get());
    FPictureEntry = TAviFrameIndex::None;
    FPendingEntry = TAviFrameIndex::None;
}

void TAviReader::DecodeUntil(std::ptrdiff_t target)
{
    while (FPictureEntry < target) {
        if (FPendingEntry == TAviFrameIndex::None && !ReceivePicture()) {
            if (FPicture->data[0])
                FEndEntry = FPictureEntry;
            return;
        }
        if (FRunCounts != FReorders) {
            // Reordering showed only now: the pictures so far were named by chunk.
            FCache.Clear();
            Seek(std::size_t(target));
            continue;
        }
        // An entry the decoder never delivered shows the picture before it.
        if (FPendingEntry > target) {
            FPictureEntry = target;
            return;
        }
        TakePending();
    }
}

// Puts the next picture of a later entry than FPictureEntry in FPending; false
// at the end of the stream.
bool TAviReader::ReceivePicture()
{
    for (;;) {
        const int result = avcodec_receive_frame(FAviFrame.get(), FDecoded.get());
        if (result == 0) {
            const std::ptrdiff_t entry = EntryOfPicture(*FDecoded);
            if (entry > FPictureEntry) {
                av_frame_move_ref(FPending.get(), FDecoded.get());
                FPendingEntry = entry;
                return true;
            }
            av_frame_unref(FDecoded.get());
        } else if (result == AVERROR(EAGAIN) && !FDrained) {
            FeedDecoder();
        } else if (result == AVERROR_EOF || result == AVERROR(EAGAIN)) {
            return false;
        }
        // Any other result is a picture the decoder could not make: the next one follows.
    }
}

// Each packet carries its chunk number through the decoder as its pts. Without
// reordering that number names the picture. With it, the pictures from the key
// entry's chunk on come out in display order, one entry after the other, once
// decoding started early enough to give the leading pictures their references.
std::ptrdiff_t TAviReader::EntryOfPicture(const AVFrame& picture)
{
    const int64_t pts = picture.pts;
    if (pts != AV_NOPTS_VALUE) {
        if (FLastPts != AV_NOPTS_VALUE && pts < FLastPts)
            FReorders = true;
        FLastPts = pts;
    }
    if (FAviFrame->has_b_frames > 0)
        FReorders = true;
    if (!FRunCounts)
        return pts == AV_NOPTS_VALUE ? FPictureEntry + 1 : FIndex.EntryFor(pts);
    if (pts != AV_NOPTS_VALUE && pts < FIndex.FrameAt(std::size_t(FAcceptFrom)))
        return TAviFrameIndex::None;
    return FNextEntry++;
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

// A seek may land on chunks before the one it was asked for.
bool TAviReader::ReadVideoPacketFrom(int64_t frame)
{
    bool found = ReadVideoPacket();
    while (found && FPacket->dts != AV_NOPTS_VALUE && FPacket->dts < frame) {
        av_packet_unref(FPacket.get());
        found = ReadVideoPacket();
    }
    return found;
}

void TAviReader::FeedDecoder()
{
    if (!ReadVideoPacketFrom(FSkipBefore)) {
        avcodec_send_packet(FAviFrame.get(), nullptr);
        FDrained = true;
        return;
    }
    FPacket->pts = FPacket->dts;
    if (const std::ptrdiff_t entry = FIndex.EntryFor(FPacket->dts);
        entry != TAviFrameIndex::None && FIndex.FrameAt(std::size_t(entry)) == FPacket->dts) {
        FClosedKeys.Note(std::size_t(entry), *FPacket);
        AcceptFromClosedEntryPoint(entry);
    }
    FEntryPoint = TAviFrameIndex::None;
    ++FDecodedPackets;
    if (avcodec_send_packet(FAviFrame.get(), FPacket.get()) < 0)
        NoteRefused(FPacket->dts);
    av_packet_unref(FPacket.get());
}

void TAviReader::NoteRefused(int64_t frame)
{
    const std::ptrdiff_t entry = FIndex.EntryFor(frame);
    if (entry == TAviFrameIndex::None || FIndex.FrameAt(std::size_t(entry)) != frame)
        return;
    if (std::size_t(entry) >= FRefused.size())
        FRefused.resize(FIndex.Size());
    FRefused[std::size_t(entry)] = true;
}

void TAviReader::NoteUndecoded(uint32_t frame)
{
    if (!FUndecodedFrames.insert(frame).second)
        return;
    FUndecoded.First = FUndecoded.Count == 0 ? frame : std::min(FUndecoded.First, frame);
    FUndecoded.Last = std::max(FUndecoded.Last, frame);
    ++FUndecoded.Count;
}

void TAviReader::TakePending()
{
    av_frame_unref(FPicture.get());
    av_frame_move_ref(FPicture.get(), FPending.get());
    FPictureEntry = FPendingEntry;
    FPendingEntry = TAviFrameIndex::None;
    FCache.Store(FPictureEntry, *FPicture);
}

void TAviReader::Close()
{
    FAhead.Stop();
    if (FAviFile)
        avformat_close_input(&FAviFile);
    if (FMemoryInput) {
        av_freep(&FMemoryInput->buffer);
        avio_context_free(&FMemoryInput);
    }
    FMemory.clear();
    FAviStream = nullptr;
    ForgetPictures();
    FCache.Clear();
    FAviFrame.reset();
    FIndex.Clear();
    FReorders = false;
    FClosedKeys = TClosedKeyFrames();
    FDecodedPackets = 0;
    FEndEntry = TAviFrameIndex::None;
    FRefused.clear();
    FUndecodedFrames.clear();
    FUndecoded = TUndecoded();
    FSteppingOn = false;
    FFilledFor = TAviFrameIndex::None;
    FFilledIdle = false;
    FFillTo = TAviFrameIndex::None;
}
