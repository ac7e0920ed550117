#pragma once

#include "video/TAvPointers.h"

#include <cstddef>
#include <vector>

// Decoded pictures by index entry, held by reference: a kept picture shares the
// decoder's buffers, which no decoder writes into again while another holds
// them, so keeping one copies nothing. The pictures kept lie in a window of
// entries around the focus, the entry being shown: some before it for stepping
// back, a few after it for decoding ahead. Its limit in bytes is what the
// window's pictures take at the size of the pictures stored, and never more
// than MaxBytes, so that large pictures keep fewer. When a picture does not
// fit, those farthest from the focus make room, and a picture farther than all
// kept ones is not kept.
class TFrameCache
{
public:
    // The focus and the entries before and after it; a window of neither keeps nothing.
    struct TWindow
    {
        int Behind = 0;
        int Ahead = 0;
    };
    // Two seconds and a half back at 25 frames a second, and a third of a second ahead.
    static constexpr TWindow DefaultWindow{64, 8};
    static constexpr TWindow NoPictures{0, 0};
    // About 80 pictures of 1920 x 1080 in 4:2:0.
    static constexpr std::size_t MaxBytes = std::size_t(256) << 20;

    // Drops the pictures the new window leaves out.
    void SetWindow(TWindow window);
    TWindow Window() const { return FWindow; }
    std::size_t Bytes() const { return FBytes; }
    std::size_t Count() const { return FKept.size(); }

    // Drops the pictures outside the window around `entry`.
    void SetFocus(std::ptrdiff_t entry);
    std::ptrdiff_t Focus() const { return FFocus; }
    // How many entries behind the focus pictures can be kept: the window's, or
    // fewer when the limit in bytes holds fewer pictures of the size stored last.
    std::ptrdiff_t ReachBehind() const;
    // Whether a picture of `entry` would lie in the window.
    bool Wants(std::ptrdiff_t entry) const;
    // The picture kept for `entry`, valid until the cache changes, or nullptr.
    const AVFrame* Find(std::ptrdiff_t entry) const;
    void Store(std::ptrdiff_t entry, const AVFrame& picture);
    void Clear();

private:
    struct TKept
    {
        std::ptrdiff_t Entry = 0;
        TAvFramePtr Picture;
        std::size_t Bytes = 0;
    };
    using TKeptList = std::vector<TKept>;

    static std::size_t BytesOf(const AVFrame& picture);
    std::size_t LimitFor(std::size_t pictureBytes) const;
    std::size_t Distance(std::ptrdiff_t entry) const;
    TKeptList::iterator Farthest();
    bool MakeRoom(std::size_t bytes, std::size_t limit, std::ptrdiff_t entry);
    void Remove(TKeptList::iterator kept);

    // Sorted by entry.
    TKeptList FKept;
    std::size_t FBytes = 0;
    std::size_t FPictureBytes = 0;
    TWindow FWindow = DefaultWindow;
    std::ptrdiff_t FFocus = 0;
};
