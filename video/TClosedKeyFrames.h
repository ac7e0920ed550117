#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavcodec/packet.h>
}

// The key frames met so far that close the pictures before them off: an H.264
// IDR picture needs nothing decoded before it and no later picture is shown
// before it, so decoding may start right there even when the stream reorders
// pictures. Any other key (an open group's I picture) needs the group before.
class TClosedKeyFrames
{
public:
    // Forgets what was met and reads how `codec`'s packets frame their units
    // (length-prefixed when the stream's extra data says so, else start codes).
    void Reset(AVCodecID codec, const uint8_t* extraData, int extraSize);
    // Notes whether the packet of `entry` is a key that starts a closed group;
    // a packet without data (one that could not be read) does not.
    void Note(std::size_t entry, const AVPacket& packet);
    bool Closed(std::size_t entry) const { return entry < FStates.size() && FStates[entry] == ClosesGroup; }
    // Whether the packet of `entry` is still to be read to tell whether it closes
    // its group; never for a codec whose keys cannot be told apart.
    bool Unread(std::size_t entry) const
    {
        return FH264 && (entry >= FStates.size() || FStates[entry] == NotRead);
    }

    // Whether an H.264 access unit holds an IDR slice; `lengthSize` is the size
    // of each unit's length prefix, 0 for start codes.
    static bool HoldsIdr(const uint8_t* data, std::size_t size, int lengthSize);

private:
    enum TState : uint8_t
    {
        NotRead,
        LeavesOpen,
        ClosesGroup,
    };
    bool FH264 = false;
    int FLengthSize = 0;
    std::vector<TState> FStates;
};
