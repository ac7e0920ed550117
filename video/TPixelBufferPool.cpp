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
    {
        const std::lock_guard lock(FMutex);
        for (auto it = FFree.begin(); it != FFree.end(); ++it) {
            if (SizeOf(*it) == bytes) {
                uint8_t* block = *it;
                FFree.erase(it);
                return block + Header;
            }
        }
    }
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

void TPixelBufferPool::Keep(uint8_t* block)
{
    uint8_t* dropped = block;
    {
        const std::lock_guard lock(FMutex);
        FFree.push_back(block);
        // The oldest goes first, so a change of picture size does not keep the old ones.
        if (FFree.size() <= MaxFree)
            return;
        dropped = FFree.front();
        FFree.erase(FFree.begin());
    }
    av_free(dropped);
}
