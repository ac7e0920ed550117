#pragma once

class TPlaybackController;

// The keys that drive playback from anywhere in the window: "[" and "]" slower
// and faster, comma and period one sample back and on, Home and End to the
// start and the end (of the range in range mode).
class TPlaybackKeys
{
public:
    static bool IsPlaybackKey(int key);
    // Asks `playback` for what `key` does; moving in time only when `canMove`.
    // Returns whether the key was used.
    static bool Press(int key, TPlaybackController& playback, bool canMove);
};
