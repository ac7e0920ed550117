#pragma once

#include <cstdint>

// Window position and picture size kept when full screen is entered.
struct TScreenSettings
{
    int32_t FormLeft = 0;
    int32_t FormTop = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
};
