#include "timeline/TTickCount.h"

#include <chrono>

uint32_t GetTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int32_t TickDiff(uint32_t later, uint32_t earlier)
{
    // Unsigned subtraction wraps by definition; the conversion reads it as two's complement.
    return static_cast<int32_t>(later - earlier);
}
