#pragma once

#include "video/TAvPointers.h"
#include "video/TAviFrameConverter.h"
#include "video/TPartFile.h"
#include "video/TVideoContainer.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TAviCompressor;

// A compressor's four-character code as the user sees it; empty for none.
using TFourCC = QString;

// Writes pictures as the single video stream ("VIDEO") of a new AVI file,
// uncompressed or through an encoder chosen by its four-character code. A name
// ending in ".mp4" or ".mkv" gets that container instead (see TVideoContainer).
// Failures throw std::runtime_error with the message text. The file is written
// under a temporary name and takes its own name only once it is complete; a
// file whose writing failed is removed, leaving an earlier one of that name.
class TAviWriter
{
public:
    TAviWriter() = default;
    ~TAviWriter();
    TAviWriter(const TAviWriter&) = delete;
    TAviWriter& operator=(const TAviWriter&) = delete;

    // "No Compression", then "CODE name" for each encoder that takes 640 x 480 frames.
    void GetCompressorList(QStringList& List) const;
    void SetCompression(const TFourCC& FourCC, int iWidth, int iHeight);
    // Throws, before any file exists, when the file `Filename` names cannot
    // hold the chosen compressor's video.
    void CheckContainer(const QString& Filename) const;
    // The stream runs at Rate / Scale frames per second; Quality is 0..10000.
    void StartStream(const QString& Filename, uint32_t Scale, uint32_t Rate, int Quality, int iWidth, int iHeight);
    // Frame 0 comes first and sets the format; later frames have its size.
    void AddBmpToStream(const QImage& Bitmap, int Frame);
    // Whether the stream's encoder takes `background`'s samples as they are,
    // so that AddPictureToStream need not make a 32-bit picture of them.
    bool TakesAsIs(const AVFrame& background) const;
    // Adds `background` with `overlay` (premultiplied, of its size) laid over
    // it, as AddBmpToStream would add the two drawn into one picture; the
    // overlay is left transparent. For a background that TakesAsIs takes.
    void AddPictureToStream(const AVFrame& background, QImage& overlay, int Frame);
    // Finishes the file and gives it its name; throws when the last frames or
    // the index could not be written. A file without frames, or one whose
    // writing failed, is removed instead.
    void Close();
    // Drops the file being written: its temporary file goes, and an earlier
    // file of that name stays as it was.
    void Abandon();

    static int DibRowBytes(int Width, int BitsPerPixel);
    const TFourCC& FourCC() const { return FFourCC; }

private:
    const TAviCompressor* CompressorFor(const TVideoContainer& container) const;
    void RefuseUnopened(const TAviCompressor* compressor, const TFourCC& code) const;
    void SetStreamFormat(int width, int height);
    void StartFrame(int width, int height, int frame);
    void WriteDib(const QImage& bitmap, int frame);
    void Compress(const std::function<bool(AVFrame&)>& fill, int frame);
    AVFrame& FreePicture();
    TAvFramePtr NewPicture() const;
    void WriteEncodedPackets();
    void WritePacket(AVPacket& packet);
    void CloseQuietly();
    int Finish();
    void Release();

    TPartFile FPartFile;
    QString FFileName; // as the caller named it
    AVFormatContext* FAviFile = nullptr;
    AVStream* FAviStream = nullptr;
    TAvCodecContextPtr FAviCompressedStream;
    TFourCC FFourCC;
    QSize FFrameSize{640, 480}; // the frame size SetCompression was told

    TVideoContainer FContainer;
    const TAviCompressor* FCompressor = nullptr;
    AVRational FTimeBase{0, 1};
    int FQuality = 0;
    int FLastFrame = -1;
    bool FFormatSet = false;
    int FWriteError = 0; // the first failed write; the file is then incomplete
    TAviFrameConverter FConverter;
    // Pictures for the encoder, reused once it lets go of them: its threads and
    // its delay hold a few at a time.
    std::vector<TAvFramePtr> FPictures;
    TAvPacketPtr FPacket;
};
