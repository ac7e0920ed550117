#include "video/TClosedKeyFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct TUnitCase
{
    const char* Name;
    std::vector<uint8_t> Bytes;
    int LengthSize;
    bool Idr;
};
} // namespace

// Parameter sets and SEI before the slice, as encoders write key frames; an open
// group's key is a plain I slice (type 1) with a recovery point.
TEST(ClosedKeyFrames, FindsIdrSlices)
{
    const std::vector<TUnitCase> cases = {
        {"start codes, SPS PPS IDR", {0, 0, 0, 1, 0x67, 0x42, 0, 0, 1, 0x68, 0xCE, 0, 0, 1, 0x65, 0x88}, 0, true},
        {"start codes, SEI then I slice", {0, 0, 0, 1, 0x06, 0x05, 0xFF, 0, 0, 1, 0x41, 0x9A}, 0, false},
        {"start code cut before its header", {0x41, 0x9A, 0, 0, 1}, 0, false},
        {"four-byte lengths, SPS then IDR", {0, 0, 0, 2, 0x67, 0x42, 0, 0, 0, 2, 0x65, 0x88}, 4, true},
        {"four-byte lengths, I slice", {0, 0, 0, 2, 0x06, 0x05, 0, 0, 0, 2, 0x41, 0x9A}, 4, false},
        {"a length past the end", {0, 0, 0, 40, 0x41, 0x9A, 0x65}, 4, false},
        {"two-byte lengths, IDR", {0, 1, 0x09, 0, 2, 0x65, 0x88}, 2, true},
    };
    for (const TUnitCase& unit : cases)
        EXPECT_EQ(TClosedKeyFrames::HoldsIdr(unit.Bytes.data(), unit.Bytes.size(), unit.LengthSize), unit.Idr)
            << unit.Name;
}

TEST(ClosedKeyFrames, OnlyH264KeysAreNoted)
{
    std::vector<uint8_t> idr = {0, 0, 1, 0x65, 0x88};
    AVPacket packet{};
    packet.data = idr.data();
    packet.size = int(idr.size());
    packet.flags = AV_PKT_FLAG_KEY;

    TClosedKeyFrames h264;
    h264.Reset(AV_CODEC_ID_H264, nullptr, 0);
    EXPECT_TRUE(h264.Unread(7));
    h264.Note(7, packet);
    EXPECT_TRUE(h264.Closed(7));
    EXPECT_FALSE(h264.Unread(7));
    EXPECT_FALSE(h264.Closed(6));
    EXPECT_TRUE(h264.Unread(6));
    EXPECT_FALSE(h264.Closed(1000));
    EXPECT_TRUE(h264.Unread(1000));

    // An IDR's bytes in a packet not marked key, and a packet that could not be read.
    AVPacket notKey = packet;
    notKey.flags = 0;
    h264.Note(8, notKey);
    h264.Note(9, AVPacket{});
    for (std::size_t entry : {8, 9}) {
        EXPECT_FALSE(h264.Closed(entry)) << entry;
        EXPECT_FALSE(h264.Unread(entry)) << entry;
    }

    TClosedKeyFrames mpeg4;
    mpeg4.Reset(AV_CODEC_ID_MPEG4, nullptr, 0);
    EXPECT_FALSE(mpeg4.Unread(7));
    mpeg4.Note(7, packet);
    EXPECT_FALSE(mpeg4.Closed(7));
}
