#include "video/TFrameCache.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
}

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace {
// Lines start on the widest SIMD alignment, and slack after each plane takes
// SIMD reads past its last line.
constexpr int Alignment = 64;

// Colour fields are copied as stored numbers, never loaded as enumerators.
template <typename TTo, typename TFrom> void CopyStored(TTo& to, const TFrom& from)
{
    static_assert(sizeof to == sizeof from);
    std::memcpy(&to, &from, sizeof to);
}

std::size_t WholePages(std::size_t size)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}
} // namespace

void TFrameCache::TUnmap::operator()(uint8_t* memory) const
{
    munmap(memory, Size);
}

TFrameCache::TFrameCache() : FView(av_frame_alloc())
{
    if (!FView)
        throw std::bad_alloc();
}

void TFrameCache::SetLimit(std::size_t bytes)
{
    FLimit = bytes;
    while (FBytes > FLimit)
        Remove(Farthest());
    FSpare.reset();
}

const AVFrame* TFrameCache::Find(std::ptrdiff_t entry)
{
    const auto kept = Position(entry);
    return kept == FKept.end() || kept->Entry != entry ? nullptr : &ViewOf(*kept);
}

void TFrameCache::Store(std::ptrdiff_t entry, const AVFrame& picture)
{
    const auto position = Position(entry);
    if (position != FKept.end() && position->Entry == entry)
        return;
    const std::size_t bytes = WholePages(View(picture.format, picture.width, picture.height, nullptr));
    if (bytes == 0 || !MakeRoom(bytes, entry))
        return;
    TMappedPtr memory = MemoryFor(bytes);
    if (!memory)
        return;
    View(picture.format, picture.width, picture.height, memory.get());
    if (av_frame_copy(FView.get(), &picture) < 0) {
        FSpare = std::move(memory);
        return;
    }
    TKept kept{entry, std::move(memory), picture.format, picture.width, picture.height};
    CopyStored(kept.Range, picture.color_range);
    CopyStored(kept.Space, picture.colorspace);
    if (FKept.capacity() == 0)
        FKept.reserve(MaxPictures);
    // Room made above may have moved the place of the entry.
    FKept.insert(Position(entry), std::move(kept));
    FBytes += bytes;
}

void TFrameCache::Clear()
{
    FKept.clear();
    FSpare.reset();
    FBytes = 0;
}

TFrameCache::TMappedPtr TFrameCache::Map(std::size_t size)
{
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    return TMappedPtr(static_cast<uint8_t*>(memory), TUnmap{size});
}

TFrameCache::TMappedPtr TFrameCache::MemoryFor(std::size_t size)
{
    TMappedPtr spare = std::move(FSpare);
    return spare && spare.get_deleter().Size == size ? std::move(spare) : Map(size);
}

std::size_t TFrameCache::View(int format, int width, int height, uint8_t* memory)
{
    AVFrame& view = *FView;
    av_frame_unref(&view);
    view.format = format;
    view.width = width;
    view.height = height;
    const auto pixelFormat = AVPixelFormat(format);
    if (av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) < 0 ||
        av_image_fill_linesizes(view.linesize, pixelFormat, FFALIGN(width, Alignment)) < 0)
        return 0;
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = view.linesize[i] = FFALIGN(view.linesize[i], Alignment);
    std::size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, pixelFormat, height, linesizes) < 0)
        return 0;
    std::size_t total = 0;
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        view.data[i] = memory ? memory + total : nullptr;
        total += sizes[i] + Alignment;
    }
    return total;
}

const AVFrame& TFrameCache::ViewOf(const TKept& kept)
{
    View(kept.Format, kept.Width, kept.Height, kept.Memory.get());
    CopyStored(FView->color_range, kept.Range);
    CopyStored(FView->colorspace, kept.Space);
    return *FView;
}

TFrameCache::TKeptList::iterator TFrameCache::Position(std::ptrdiff_t entry)
{
    return std::lower_bound(FKept.begin(), FKept.end(), entry,
                            [](const TKept& kept, std::ptrdiff_t value) { return kept.Entry < value; });
}

std::size_t TFrameCache::Distance(std::ptrdiff_t entry) const
{
    return std::size_t(std::abs(entry - FFocus));
}

// On a tie the later picture goes: stepping back needs the earlier one next.
TFrameCache::TKeptList::iterator TFrameCache::Farthest()
{
    const auto first = FKept.begin();
    const auto last = std::prev(FKept.end());
    return Distance(first->Entry) > Distance(last->Entry) ? first : last;
}

bool TFrameCache::MakeRoom(std::size_t bytes, std::ptrdiff_t entry)
{
    if (bytes > FLimit)
        return false;
    while (FBytes + bytes > FLimit || FKept.size() >= MaxPictures) {
        const auto farthest = Farthest();
        if (Distance(farthest->Entry) <= Distance(entry))
            return false;
        Remove(farthest);
    }
    return true;
}

void TFrameCache::Remove(TKeptList::iterator kept)
{
    FBytes -= kept->Memory.get_deleter().Size;
    FSpare = std::move(kept->Memory);
    FKept.erase(kept);
}
