/*
 * Writes video frames into a file whose container (AVI or another) follows from the file name,
 * either as raw 24-bit BGR DIB packets or through an encoder named by a FourCC or picked by the
 * container. SetCompression may first choose the FourCC and record the frame size. StartStream
 * then opens the output into a part file and creates the stream. Frame 0 fixes the stream format
 * and writes the header, and later frames must have higher numbers and the same size. Close drains
 * the encoder, writes the trailer, and then commits the part file or discards it. Every failure
 * throws std::runtime_error, and FWriteError keeps the first write failure so that Close does not
 * report it a second time.
 */
#include "video/TAviWriter.h"

#include "video/TAviCompressor.h"
#include "video/TAviDib.h"
#include "video/TAviFrameConverter.h"

#include <stdexcept>
#include <string>

namespace {
// The size compressors are tried at, both for the list and to tell a compressor that never opens
// apart from one that refuses only a given size.
constexpr int ListWidth = 640;
constexpr int ListHeight = 480;

[[noreturn]] void Fail(const char* message)
{
    throw std::runtime_error(message);
}

// The message with the system's own reason, such as "No space left on device".
[[noreturn]] void FailBecause(const char* message, int result)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw std::runtime_error(std::string(message) + " " + reason);
}

[[noreturn]] void FailWrite(int result)
{
    FailBecause("Failed to add frame to AVI.", result);
}

// Names the kind of file and the file, as the container chose them.
[[noreturn]] void FailCreate(const TVideoContainer& container, const QString& fileName, int result)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw std::runtime_error(QStringLiteral("Failed to create %1 video file %2. %3")
                                 .arg(container.Name(), fileName, QString::fromUtf8(reason))
                                 .toStdString());
}

// Negative FFmpeg results throw as frame-writing failures; zero and positive results pass.
void Check(int result)
{
    if (result < 0)
        FailWrite(result);
}
} // namespace

TAviWriter::~TAviWriter()
{
    // Never throws: a finished stream is committed and an unfinished one discarded.
    CloseQuietly();
}

void TAviWriter::CloseQuietly()
{
    // Only std::runtime_error is swallowed; other exceptions still leave.
    try {
        Close();
    } catch (const std::runtime_error&) {
        // Nobody is left to tell; the file is released all the same.
    }
}

int TAviWriter::DibRowBytes(int Width, int BitsPerPixel)
{
    return TAviDib::DibRowBytes(Width, BitsPerPixel);
}

void TAviWriter::GetCompressorList(QStringList& List) const
{
    // Index 0 always means no compression, and each later entry is a compressor that opens at
    // ListWidth x ListHeight.
    List.clear();
    List << QStringLiteral("No Compression");
    for (const TAviCompressor& compressor : TAviCompressor::All())
        if (compressor.Opens(ListWidth, ListHeight))
            List << compressor.ListEntry();
}

void TAviWriter::SetCompression(const TFourCC& FourCC, int iWidth, int iHeight)
{
    // The code is cut to four characters ("H264x" becomes "H264"). FFourCC is cleared first so a
    // refused code leaves the writer uncompressed, and the size is stored before the check that
    // reads it.
    const TFourCC code = FourCC.left(4);
    FFourCC.clear();
    FFrameSize = QSize(iWidth, iHeight);
    if (code.isEmpty())
        return;
    // Throws both when Find returns null and when the compressor refuses the stored size.
    RefuseUnopened(TAviCompressor::Find(code), code);
    FFourCC = code;
}

void TAviWriter::CheckContainer(const QString& Filename) const
{
    // MP4 and Matroska files put H.264 where no compressor is chosen, and it
    // may refuse the frame size (an odd one) that plain bitmaps took.
    if (const TAviCompressor* compressor = CompressorFor(TVideoContainer::ForFile(Filename)); compressor)
        RefuseUnopened(compressor, compressor->FourCC());
}

void TAviWriter::RefuseUnopened(const TAviCompressor* compressor, const TFourCC& code) const
{
    const int width = FFrameSize.width();
    const int height = FFrameSize.height();
    if (compressor && compressor->Opens(width, height))
        return;
    // Example: a compressor that opens at 640x480 and 642x480 but not at 641x480 gives "No
    // compressor for <code> available for 641 x 480 frames: it takes only even widths and
    // heights".
    QString message = "No compressor for " + code + " available";
    // A compressor that is there but refuses the size says so, and why where it can.
    if (compressor && width > 0 && height > 0 && compressor->Opens(ListWidth, ListHeight)) {
        message += QStringLiteral(" for %1 x %2 frames").arg(width).arg(height);
        if ((width % 2 || height % 2) && compressor->Opens(width + width % 2, height + height % 2))
            message += QStringLiteral(": it takes only even widths and heights");
    }
    throw std::runtime_error(message.toStdString());
}

const TAviCompressor* TAviWriter::CompressorFor(const TVideoContainer& container) const
{
    // A FourCC that names no known compressor fails here. Otherwise the container has the last
    // word on the compressor, which may be null for raw frames, and RefuseUnheld checks that
    // choice against it.
    const TAviCompressor* chosen = nullptr;
    if (!FFourCC.isEmpty()) {
        chosen = TAviCompressor::Find(FFourCC);
        if (!chosen)
            Fail("Failed to create compressed AVI video stream");
    }
    const TAviCompressor* compressor = container.Compressor(chosen);
    if (compressor)
        container.RefuseUnheld(*compressor);
    return compressor;
}

// The frame size is taken from frame 0, which sets the stream format.
void TAviWriter::StartStream(const QString& Filename, uint32_t Scale, uint32_t Rate, int Quality, int /*iWidth*/,
                             int /*iHeight*/)
{
    CloseQuietly(); // finishes a file the caller left open
    FContainer = TVideoContainer::ForFile(Filename);
    FCompressor = CompressorFor(FContainer);
    if (avformat_alloc_output_context2(&FAviFile, nullptr, FContainer.FormatName(), nullptr) < 0)
        Fail("Failed to create AVI video file");
    FFileName = Filename;
    // Writing goes to the part file's name, not to Filename, until Close commits it; errno is read
    // straight after the failed Create.
    if (!FPartFile.Create(Filename))
        FailCreate(FContainer, Filename, AVERROR(errno));
    const int opened = avio_open(&FAviFile->pb, FPartFile.Name(), AVIO_FLAG_WRITE);
    if (opened < 0)
        FailCreate(FContainer, Filename, opened);
    // AVRational needs a nonzero num and den that fit in an int.
    if (Scale == 0 || Rate == 0 || Scale > uint32_t(INT32_MAX) || Rate > uint32_t(INT32_MAX))
        Fail("Failed to create AVI video stream");
    FAviStream = avformat_new_stream(FAviFile, nullptr);
    if (!FAviStream)
        Fail("Failed to create AVI video stream");
    // Example: Scale 1001 and Rate 30000 give a time base of 1001/30000 and 30000/1001 frames per
    // second; Scale 2 and Rate 50 reduce to 1/25.
    av_reduce(&FTimeBase.num, &FTimeBase.den, Scale, Rate, INT32_MAX);
    FAviStream->time_base = FTimeBase;
    FAviStream->avg_frame_rate = av_inv_q(FTimeBase);
    av_dict_set(&FAviStream->metadata, "title", "VIDEO", 0);
    FQuality = Quality;
    // With -1 here, frame 0 is the first number StartFrame accepts.
    FLastFrame = -1;
    FWriteError = 0;
    FPictures.clear();
    // This one packet is reused for every write, and WritePacket unrefs it after each one.
    FPacket.reset(av_packet_alloc());
    if (!FPacket)
        throw std::bad_alloc();
}

void TAviWriter::AddBmpToStream(const QImage& Bitmap, int Frame)
{
    const TBitmapInfoHeader header = TAviDib::PrepareDibHeader(Bitmap, TAviDib::Bits);
    StartFrame(header.biWidth, header.biHeight, Frame);
    if (FCompressor)
        Compress([&](AVFrame& picture) { return FConverter.FromImage(Bitmap, picture); }, Frame);
    else
        WriteDib(Bitmap, Frame);
}

bool TAviWriter::TakesAsIs(const AVFrame& background) const
{
    if (!FCompressor)
        return false;
    // The pictures NewPicture makes, before the encoder is opened.
    AVFrame picture{};
    picture.format = FCompressor->PixelFormat();
    picture.width = background.width;
    picture.height = background.height;
    picture.color_range = AVCOL_RANGE_UNSPECIFIED;
    picture.colorspace = AVCOL_SPC_UNSPECIFIED;
    return TAviFrameConverter::PassesThrough(background, picture);
}

void TAviWriter::AddPictureToStream(const AVFrame& background, QImage& overlay, int Frame)
{
    // A picture the encoder cannot take as it is gets EINVAL, so such a frame has to go through
    // AddBmpToStream instead.
    if (!TakesAsIs(background))
        FailWrite(AVERROR(EINVAL));
    StartFrame(background.width, background.height, Frame);
    Compress([&](AVFrame& picture) { return FConverter.FromPicture(background, overlay, picture); }, Frame);
}

// Frame numbers only go forward: the file's chunks are numbered by position.
void TAviWriter::StartFrame(int width, int height, int frame)
{
    if (!FAviStream)
        FailWrite(AVERROR(EINVAL));
    // Only frame 0 can set the format, so a stream whose first frame is numbered 1 fails. Gaps are
    // allowed: frames 0, 1 and 3 pass, but 2 after 3 is refused.
    if (frame == 0 && !FFormatSet)
        SetStreamFormat(width, height);
    const AVCodecParameters* format = FAviStream->codecpar;
    if (!FFormatSet || frame <= FLastFrame || width != format->width || height != format->height)
        FailWrite(AVERROR(EINVAL));
    FLastFrame = frame;
}

void TAviWriter::SetStreamFormat(int width, int height)
{
    AVCodecParameters* format = FAviStream->codecpar;
    if (FCompressor) {
        // Containers with this flag want the codec's extra data in the file header and not in each
        // packet.
        const bool globalHeader = FAviFile->oformat->flags & AVFMT_GLOBALHEADER;
        // AVI has no presentation times: players that follow FFmpeg's timing
        // would show a stream with B-frames late.
        FAviCompressedStream =
            FCompressor->OpenEncoder(width, height, FTimeBase, FQuality, globalHeader, !FContainer.IsAvi());
        if (!FAviCompressedStream || avcodec_parameters_from_context(format, FAviCompressedStream.get()) < 0)
            Fail("Failed to set AVI stream format");
        // Other containers name the codec by tags of their own.
        format->codec_tag = FContainer.IsAvi() ? FCompressor->Tag() : 0;
    } else {
        format->codec_type = AVMEDIA_TYPE_VIDEO;
        format->codec_id = AV_CODEC_ID_RAWVIDEO;
        format->codec_tag = 0; // BI_RGB
        format->format = AV_PIX_FMT_BGR24;
        format->bits_per_coded_sample = TAviDib::Bits;
        format->width = width;
        format->height = height;
    }
    // The options are freed after the header is written, and any the muxer left unused are
    // ignored.
    AVDictionary* options = FContainer.HeaderOptions(FTimeBase);
    const int result = avformat_write_header(FAviFile, &options);
    av_dict_free(&options);
    if (result < 0)
        Fail("Failed to set AVI stream format");
    // Set only once the header is written; Close treats a file as complete only after this point.
    FFormatSet = true;
}

void TAviWriter::WriteDib(const QImage& bitmap, int frame)
{
    const std::vector<uint8_t> pixels = TAviDib::CopyDibBits(bitmap, TAviDib::Bits);
    Check(av_new_packet(FPacket.get(), int(pixels.size())));
    std::copy(pixels.begin(), pixels.end(), FPacket->data);
    // Timestamps are frame numbers in FTimeBase, so a gap in the numbers keeps its place in time.
    // Each raw frame stands alone and is therefore a key frame.
    FPacket->pts = FPacket->dts = frame;
    FPacket->duration = 1;
    FPacket->flags |= AV_PKT_FLAG_KEY;
    // avformat_write_header may have changed the stream's time base from FTimeBase.
    av_packet_rescale_ts(FPacket.get(), FTimeBase, FAviStream->time_base);
    WritePacket(*FPacket);
}

void TAviWriter::Compress(const std::function<bool(AVFrame&)>& fill, int frame)
{
    AVFrame& picture = FreePicture();
    if (!fill(picture))
        FailWrite(AVERROR(EINVAL));
    // The encoder was opened with FTimeBase, so the frame number serves as its pts.
    picture.pts = frame;
    // The q-scale encoders ignore the global quality without the per-frame one.
    picture.quality = FCompressor->FrameQuality(FQuality);
    // The encoder may hold frames back, so this call writes only the packets it has ready,
    // possibly none.
    Check(avcodec_send_frame(FAviCompressedStream.get(), &picture));
    WriteEncodedPackets();
}

// A picture whose buffers only the writer holds may be written again.
AVFrame& TAviWriter::FreePicture()
{
    // The encoder may still hold references to frames already sent, which makes them unwritable.
    // The pool therefore grows to as many pictures as the encoder keeps at once.
    for (const TAvFramePtr& picture : FPictures)
        if (av_frame_is_writable(picture.get()))
            return *picture;
    FPictures.push_back(NewPicture());
    return *FPictures.back();
}

TAvFramePtr TAviWriter::NewPicture() const
{
    const AVCodecContext& encoder = *FAviCompressedStream;
    TAvFramePtr picture(av_frame_alloc());
    if (!picture)
        throw std::bad_alloc();
    picture->format = encoder.pix_fmt;
    picture->width = encoder.width;
    picture->height = encoder.height;
    picture->color_range = encoder.color_range;
    picture->colorspace = encoder.colorspace;
    Check(av_frame_get_buffer(picture.get(), 0));
    return picture;
}

void TAviWriter::WriteEncodedPackets()
{
    for (;;) {
        const int result = avcodec_receive_packet(FAviCompressedStream.get(), FPacket.get());
        // EAGAIN means the encoder needs more frames, and EOF means a flushed encoder is empty;
        // every other negative result throws.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        Check(result);
        av_packet_rescale_ts(FPacket.get(), FAviCompressedStream->time_base, FAviStream->time_base);
        WritePacket(*FPacket);
    }
}

void TAviWriter::WritePacket(AVPacket& packet)
{
    packet.stream_index = FAviStream->index;
    const int result = av_interleaved_write_frame(FAviFile, &packet);
    av_packet_unref(&packet);
    // The first failure is kept before Check throws, so that Close knows it was already reported.
    if (result < 0 && FWriteError == 0)
        FWriteError = result;
    Check(result);
}

void TAviWriter::Close()
{
    // A frame that failed was reported then; its file goes without a second word.
    const bool failureReported = FWriteError < 0;
    const int result = Finish();
    const bool complete = FFormatSet && FWriteError == 0 && result >= 0;
    Release();
    if (!complete) {
        // A stream that never got frame 0 has no failure, so it is discarded silently. A Finish
        // failure is thrown only if no earlier write failure was reported.
        FPartFile.Discard();
        if (!failureReported)
            Check(result);
    } else if (!FPartFile.Commit()) {
        throw std::runtime_error(TPartFile::Failure(FFileName, errno).toStdString());
    }
}

void TAviWriter::Abandon()
{
    // Drops the file without draining the encoder or writing a trailer.
    Release();
    FPartFile.Discard();
}

// Drains the encoder, writes the index and closes the file: the first failure
// of these, or 0.
int TAviWriter::Finish()
{
    // Without a header there is nothing to drain or finish, and only the file is closed.
    int result = 0;
    if (FFormatSet) {
        if (FAviCompressedStream) {
            result = avcodec_send_frame(FAviCompressedStream.get(), nullptr);
            try {
                if (result >= 0)
                    WriteEncodedPackets();
            } catch (const std::runtime_error&) {
                // A drain failure that came from the encoder and not from writing has no recorded
                // code, so it is given EIO.
                result = FWriteError < 0 ? FWriteError : AVERROR(EIO);
            }
        }
        const int trailer = av_write_trailer(FAviFile);
        if (result >= 0)
            result = trailer;
    }
    if (FAviFile && FAviFile->pb) {
        const int closed = avio_closep(&FAviFile->pb);
        if (result >= 0)
            result = closed;
    }
    return result;
}

void TAviWriter::Release()
{
    // Frees whatever Finish left behind and resets the writer, so the next StartStream begins
    // afresh.
    if (FAviFile) {
        avio_closep(&FAviFile->pb);
        avformat_free_context(FAviFile);
    }
    FAviFile = nullptr;
    FAviStream = nullptr;
    FAviCompressedStream.reset();
    FPictures.clear();
    FCompressor = nullptr;
    FFormatSet = false;
}
