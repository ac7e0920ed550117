#pragma once

#include "video/TAvPointers.h"
#include "video/TAviFrameConverter.h"
#include "video/TAviFrameIndex.h"
#include "video/TClosedKeyFrames.h"
#include "video/TDecodeAhead.h"
#include "video/TFrameAccess.h"
#include "video/TFrameCache.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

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
// Its frames are asked for from one thread at a time; while the caller draws a
// frame, a worker of the reader's own decodes the ones after it.
class TAviReader
{
public:
    TAviReader();
    ~TAviReader();
    TAviReader(const TAviReader&) = delete;
    TAviReader& operator=(const TAviReader&) = delete;

    void Open(const QString& Filename);
    // Reads an AVI file held in memory, decoding on `threads` threads (0: as
    // many as pay); `Name` stands for the file in messages.
    void OpenBytes(const QByteArray& Bytes, const QString& Name, int threads);
    bool Active() const;
    // Frame `FrameNumber` (0-based) as a new 32-bit picture of the decoded size.
    QImage GetFrame(uint32_t FrameNumber);
    // The decoded picture GetFrame shows, as a reference that stays as it is
    // while the reader decodes on; it throws as GetFrame does.
    TAvFramePtr GetPicture(uint32_t FrameNumber);
    void Close();
    // What the reader keeps for the way its frames will be asked for.
    void SetAccess(TFrameAccess access);
    // The decoded pictures kept around the frame asked for, so that stepping
    // back or on needs no decoding; those ahead of it are decoded early.
    void SetCacheWindow(TFrameCache::TWindow window);
    TFrameCache::TWindow CacheWindow() const;

    // The packets handed to the decoder since the file was opened: what the
    // frames asked for so far cost.
    uint64_t DecodedPackets() const { return FDecodedPackets; }
    // The decoded pictures kept around the frame asked for last.
    std::size_t KeptPictures() const;

    // The frames asked for since Open that the file could not give, each shown
    // as a picture before it: past the pictures the file holds (a file cut
    // short), or whose data the decoder refused.
    struct TUndecoded
    {
        int64_t Count = 0;
        uint32_t First = 0;
        uint32_t Last = 0;
    };
    // A copy, as the worker that decodes ahead may be adding to it.
    TUndecoded Undecoded() const
    {
        const std::lock_guard<std::mutex> lock(FLock);
        return FUndecoded;
    }

    int32_t FrameCount() const { return FFrameCount; }
    uint32_t Duration() const { return FDuration; }
    uint32_t ImageWidth() const { return FWidth; }
    uint32_t ImageHeight() const { return FHeight; }
    int16_t FPS() const { return FFPS; }
    // Milliseconds per frame, from the header's exact rate: 33.366... for 30000/1001.
    double FrameRate() const { return FFrameRate; }
    // Frames per second as the header declares them: Rate() / Scale(), reduced.
    uint32_t Rate() const { return FAviInfo.dwRate; }
    uint32_t Scale() const { return FAviInfo.dwScale; }

private:
    void OpenStreams(const QString& filename);
    void OpenFile(const QString& filename);
    void OpenMemory(const QByteArray& bytes, const QString& name);
    static int ReadMemory(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekMemory(void* opaque, int64_t offset, int whence);
    void FindVideoStream(const QString& filename);
    void ReadStreamInfo();
    void DeriveValues(const QString& filename);
    void OpenDecompressor();
    void BuildIndex();
    void ScanPackets(bool intraOnly);

    TAvFramePtr TakePicture(uint32_t frameNumber, std::ptrdiff_t target);
    bool DecodeAhead();
    bool DecodeWhileIdle();
    bool WorkerStep(const std::function<std::ptrdiff_t()>& target);
    std::ptrdiff_t LastAhead() const;
    std::ptrdiff_t AheadTarget() const;
    std::ptrdiff_t BehindTarget(bool idle);
    std::ptrdiff_t ResumeTarget() const;
    const AVFrame& PictureOf(std::ptrdiff_t target);
    void Prime();
    void Seek(std::size_t target);
    void DecodeUntil(std::ptrdiff_t target);
    bool ReceivePicture();
    std::ptrdiff_t EntryOfPicture(const AVFrame& picture);
    bool ReadVideoPacket();
    bool ReadVideoPacketFrom(int64_t frame);
    void ReadKey(std::size_t key);
    void FeedDecoder();
    void TakePending();
    bool EntersEarlier(std::size_t target) const;
    void AcceptFromClosedEntryPoint(std::ptrdiff_t entry);
    void ForgetPictures();
    void NoteRefused(int64_t frame);
    void NoteUndecoded(uint32_t frame);

    AVFormatContext* FAviFile = nullptr;
    // The reader of an AVI file in memory, and where it is.
    AVIOContext* FMemoryInput = nullptr;
    QByteArray FMemory;
    int64_t FMemoryAt = 0;
    int FThreads = 0;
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
    // FPicture is what entries up to FPictureEntry show; FPending is a picture
    // already out of the decoder that belongs to a later entry.
    TAvFramePtr FPicture;
    std::ptrdiff_t FPictureEntry = TAviFrameIndex::None;
    TAvFramePtr FPending;
    std::ptrdiff_t FPendingEntry = TAviFrameIndex::None;
    // The pictures taken near the frames asked for, by entry.
    TFrameCache FCache;
    // Pictures leave the decoder in another order than their chunks: each one is
    // then named by counting from the key entry FAcceptFrom, else by its chunk.
    bool FReorders = false;
    TClosedKeyFrames FClosedKeys;
    // The entry a seek started decoding at, until its first packet is fed.
    std::ptrdiff_t FEntryPoint = TAviFrameIndex::None;
    bool FRunCounts = false;
    std::ptrdiff_t FAcceptFrom = 0;
    std::ptrdiff_t FNextEntry = 0;
    int64_t FLastPts = AV_NOPTS_VALUE;
    // The last entry the stream delivers, once the decoder has met its end.
    std::ptrdiff_t FEndEntry = TAviFrameIndex::None;
    bool FPositioned = false;
    bool FDrained = false;
    int64_t FSkipBefore = 0;
    // By entry, the packets the decoder refused; by frame, the frames counted in FUndecoded.
    std::vector<bool> FRefused;
    std::set<uint32_t> FUndecodedFrames;
    TUndecoded FUndecoded;
    std::atomic<uint64_t> FDecodedPackets = 0;

    // Held while the decoder, the demuxer or the kept pictures are used. A
    // caller waiting for it makes the worker leave off until it is woken again.
    mutable std::mutex FLock;
    std::atomic<int> FWaiting = 0;
    // Whether the frame asked for last lies a little after the frame before it,
    // as in playback: the worker then keeps ahead and leaves the pictures behind.
    bool FSteppingOn = false;
    // The focus the worker last chose the pictures behind for, whether it chose
    // in a pause, and the entry it decodes up to for them (None: none worth it).
    std::ptrdiff_t FFilledFor = TAviFrameIndex::None;
    bool FFilledIdle = false;
    std::ptrdiff_t FFillTo = TAviFrameIndex::None;
    TDecodeAhead FAhead;
};
