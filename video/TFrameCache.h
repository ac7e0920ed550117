#pragma once

#include "video/TAvPointers.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Decoded pictures by index entry, within a limit in bytes. Each is a copy in
// memory mapped for it alone: no later decoding writes into it, its memory goes
// back to the system as soon as it is dropped, and keeping it allocates nothing
// on the heap, where small blocks that stay would pin the holes the converter's
// images leave. When a picture does not fit, the pictures farthest from the
// focus, the entry being shown, make room, and a picture farther than all kept
// ones is not kept. The memory of the picture dropped last waits for the next
// copy, so a full cache maps no new memory.
class TFrameCache
{
public:
    // About 180 pictures of 1280 x 720 in 4:2:0.
    static constexpr std::size_t DefaultLimit = std::size_t(256) << 20;
    // Each picture takes one of the process's few memory mappings, however small.
    static constexpr std::size_t MaxPictures = 4096;

    TFrameCache();

    // Drops the pictures farthest from the focus until the rest fit, and the
    // memory waiting for a copy.
    void SetLimit(std::size_t bytes);
    std::size_t Limit() const { return FLimit; }
    std::size_t Bytes() const { return FBytes; }
    std::size_t Count() const { return FKept.size(); }

    void SetFocus(std::ptrdiff_t entry) { FFocus = entry; }
    // The picture kept for `entry`, valid until the next call, or nullptr.
    const AVFrame* Find(std::ptrdiff_t entry);
    void Store(std::ptrdiff_t entry, const AVFrame& picture);
    void Clear();

private:
    struct TUnmap
    {
        std::size_t Size;
        void operator()(uint8_t* memory) const;
    };
    using TMappedPtr = std::unique_ptr<uint8_t, TUnmap>;
    // A copy holds the pixels and what the converter reads besides them.
    struct TKept
    {
        std::ptrdiff_t Entry = 0;
        TMappedPtr Memory;
        int Format = 0;
        int Width = 0;
        int Height = 0;
        // As stored: a damaged file can hold values no enumerator names.
        std::underlying_type_t<AVColorRange> Range = 0;
        std::underlying_type_t<AVColorSpace> Space = 0;
    };
    using TKeptList = std::vector<TKept>;

    static TMappedPtr Map(std::size_t size);
    TMappedPtr MemoryFor(std::size_t size);
    // Points FView at a picture of the given shape in `memory`; gives the size
    // that picture takes, or 0 for a shape that has no planes in memory.
    std::size_t View(int format, int width, int height, uint8_t* memory);
    const AVFrame& ViewOf(const TKept& kept);
    TKeptList::iterator Position(std::ptrdiff_t entry);
    std::size_t Distance(std::ptrdiff_t entry) const;
    TKeptList::iterator Farthest();
    bool MakeRoom(std::size_t bytes, std::ptrdiff_t entry);
    void Remove(TKeptList::iterator kept);

    // Sorted by entry; its room is taken once, so keeping a picture allocates nothing.
    TKeptList FKept;
    TMappedPtr FSpare;
    TAvFramePtr FView;
    std::size_t FBytes = 0;
    std::size_t FLimit = DefaultLimit;
    std::ptrdiff_t FFocus = 0;
};
