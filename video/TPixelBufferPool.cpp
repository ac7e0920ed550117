#include "video/TPixelBufferPool.h"

#include <cstring>

extern "C" {
#include <libavutil/mem.h>
}

namespace {
// Room for the size before the pixels that keeps them as aligned as the block.
constexpr std::size_t Header = 64;
// Enough for a picture being composed, one on screen and one in hand.
constexpr std::size_t MaxFree = 4;

std::size_t SizeOf(const uint8_t* block)
{
    std::size_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    return bytes;
}
} // namespace

TPixelBufferPool& TPixelBufferPool::Shared()
{
    // Never destroyed: an image may be freed after static destructors have run.
    static auto* pool = new TPixelBufferPool;
    return *pool;
}

uint8_t* TPixelBufferPool::Take(std::size_t bytes)
{
    std::vector<uint8_t*> dropped;
    {
        const std::lock_guard lock(FMutex);
        if (bytes != FSize) {
            FSize = bytes;
            dropped.swap(FFree);
        } else if (!FFree.empty()) {
            uint8_t* block = FFree.back();
            FFree.pop_back();
            return block + Header;
        }
    }
    for (uint8_t* block : dropped)
        av_free(block);
    auto* block = static_cast<uint8_t*>(av_mallocz(Header + bytes));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    return block + Header;
}

void TPixelBufferPool::Give(void* pixels)
{
    Shared().Keep(static_cast<uint8_t*>(pixels) - Header);
}

std::size_t TPixelBufferPool::FreeBytes()
{
    const std::lock_guard lock(FMutex);
    return FFree.size() * FSize;
}

void TPixelBufferPool::Keep(uint8_t* block)
{
    {
        const std::lock_guard lock(FMutex);
        if (SizeOf(block) == FSize && FFree.size() < MaxFree) {
            FFree.push_back(block);
            return;
        }
    }
    av_free(block);
}
