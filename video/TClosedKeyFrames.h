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
    // Notes whether the key packet of `entry` starts a closed group.
    void Note(std::size_t entry, const AVPacket& packet);
    bool Closed(std::size_t entry) const { return entry < FClosed.size() && FClosed[entry]; }

    // Whether an H.264 access unit holds an IDR slice; `lengthSize` is the size
    // of each unit's length prefix, 0 for start codes.
    static bool HoldsIdr(const uint8_t* data, std::size_t size, int lengthSize);

private:
    bool FH264 = false;
    int FLengthSize = 0;
    std::vector<bool> FClosed;
};
