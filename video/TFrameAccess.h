#pragma once

// How a video's frames will be asked for, which decides what its reader keeps.
enum class TFrameAccess
{
    // Any frame, and those near it again, as playback and stepping ask: the
    // pictures around the position are kept and those just ahead decoded early.
    Random,
    // Each frame once, in increasing order, as an export asks: nothing is kept.
    OneWay,
};
