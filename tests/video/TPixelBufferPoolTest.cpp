#include "video/TPixelBufferPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t*> TakeSome(TPixelBufferPool& pool, std::size_t bytes, int count)
{
    std::vector<uint8_t*> taken;
    for (int n = 0; n < count; ++n)
        taken.push_back(pool.Take(bytes));
    return taken;
}

void GiveAll(const std::vector<uint8_t*>& taken)
{
    for (uint8_t* pixels : taken)
        TPixelBufferPool::Give(pixels);
}

// Buffers come back for the next pictures of their size, a few of them; once
// pictures of another size are made, none of the old size is kept, not even
// one given back later, as a video of another size leaves nothing behind.
TEST(PixelBufferPool, KeepsAFewBuffersOfTheSizeAskedForLast)
{
    TPixelBufferPool& pool = TPixelBufferPool::Shared();
    constexpr std::size_t Small = 4096, Large = 1 << 20;
    const std::vector<uint8_t*> small = TakeSome(pool, Small, 6);
    GiveAll(std::vector<uint8_t*>(small.begin(), small.begin() + 5));
    EXPECT_EQ(pool.FreeBytes(), 4 * Small);
    uint8_t* again = pool.Take(Small);
    EXPECT_EQ(again, small[3]); // the fifth given back was one too many
    EXPECT_EQ(pool.FreeBytes(), 3 * Small);

    const std::vector<uint8_t*> large = TakeSome(pool, Large, 2);
    EXPECT_EQ(pool.FreeBytes(), 0u);
    GiveAll({again, small.back()});
    EXPECT_EQ(pool.FreeBytes(), 0u);
    GiveAll(large);
    EXPECT_EQ(pool.FreeBytes(), 2 * Large);
    uint8_t* fresh = pool.Take(Small);
    EXPECT_EQ(fresh[Small - 1], 0);
    EXPECT_EQ(pool.FreeBytes(), 0u);
    TPixelBufferPool::Give(fresh);
}

} // namespace
