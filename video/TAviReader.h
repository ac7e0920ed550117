#pragma once

#include "video/TAvPointers.h"
#include "video/TAviFrameConverter.h"
#include "video/TAviFrameIndex.h"

#include <QImage>
#include <QString>

#include <cstdint>

// The parts of a video stream's header that timing and picture size come from.
struct TAviStreamInfo
{
    uint32_t dwScale = 0;
    uint32_t dwRate = 0;
    uint32_t dwLength = 0;
    struct
    {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } rcFrame;
};

// Reads the first video stream of an AVI file: its timing, its picture size and
// any frame by number. Failures throw std::runtime_error with the message text.
class TAviReader
{
public:
    TAviReader();
    ~TAviReader();
    TAviReader(const TAviReader&) = delete;
    TAviReader& operator=(const TAviReader&) = delete;

    void Open(const QString& Filename);
    bool Active() const;
    // Frame `FrameNumber` (0-based) as a new 32-bit picture of the decoded size.
    QImage GetFrame(uint32_t FrameNumber);
    void Close();

    int32_t FrameCount() const { return FFrameCount; }
    uint32_t Duration() const { return FDuration; }
    uint32_t ImageWidth() const { return FWidth; }
    uint32_t ImageHeight() const { return FHeight; }
    int16_t FPS() const { return FFPS; }
    double FrameRate() const { return FFrameRate; }

private:
    void OpenFile(const QString& filename);
    void FindVideoStream(const QString& filename);
    void ReadStreamInfo();
    void DeriveValues(const QString& filename);
    void OpenDecompressor();
    void BuildIndex();
    void ScanPackets(bool intraOnly);

    void Seek(std::size_t keyEntry);
    void DecodeUntil(std::size_t target);
    bool ReadVideoPacket();
    void FeedDecoder();
    void TakePicture();
    void SkipPicture();

    AVFormatContext* FAviFile = nullptr;
    TAvCodecContextPtr FAviFrame;
    AVStream* FAviStream = nullptr;
    TAviStreamInfo FAviInfo;
    int16_t FFPS = 0;
    double FFrameRate = 0;
    int32_t FFrameCount = 0;
    uint32_t FDuration = 0;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;

    TAviFrameIndex FIndex;
    TAviFrameConverter FConverter;
    TAvPacketPtr FPacket;
    TAvFramePtr FDecoded;
    TAvFramePtr FPicture;
    // The decoder's place: the entry FPicture shows and the entry it delivers next.
    std::ptrdiff_t FPictureEntry = TAviFrameIndex::None;
    std::size_t FNextEntry = 0;
    bool FPositioned = false;
    bool FDrained = false;
    int64_t FSkipBefore = 0;
};
