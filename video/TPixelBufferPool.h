#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Pixel buffers of decoded pictures, given back when their image is gone and
// handed out again for the next picture of the same size: a fresh buffer per
// frame costs zeroing and page faults on every playback tick. Only buffers of
// the size asked for last are kept, a few of them, so that nothing of a video
// of another size stays once pictures of the next one are made.
class TPixelBufferPool
{
public:
    // The pool all images share; images may outlive any reader.
    static TPixelBufferPool& Shared();
    // A buffer of `bytes`, aligned for SIMD; zeroed when newly allocated. Null
    // when memory runs out.
    uint8_t* Take(std::size_t bytes);
    // A QImage cleanup function: gives `pixels`, from Take, back to the pool.
    static void Give(void* pixels);
    // The bytes of the buffers waiting to be taken again.
    std::size_t FreeBytes();

private:
    void Keep(uint8_t* block);

    std::mutex FMutex;
    std::size_t FSize = 0;       // the size asked for last
    std::vector<uint8_t*> FFree; // blocks of that size, each starting with its buffer's size
};
