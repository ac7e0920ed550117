#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, kept as unsigned 32-bit: wraps after about 49.7 days.
uint32_t GetTickCount();

// later - earlier in wrapping 32-bit arithmetic, read as signed, so a wrap of the
// counter in between does not disturb a difference shorter than 2^31 ms.
int32_t TickDiff(uint32_t later, uint32_t earlier);
