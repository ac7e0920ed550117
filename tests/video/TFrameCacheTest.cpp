#include "video/TFrameCache.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// A damaged file can give a colour space no enumerator names.
constexpr int UnnamedSpace = 72;

int StoredSpace(const AVFrame& picture)
{
    int space = 0;
    std::memcpy(&space, &picture.colorspace, sizeof space);
    return space;
}

// A picture of `format` whose bytes count up from `seed`, palette included.
TAvFramePtr Picture(AVPixelFormat format, int width, int height, int seed)
{
    TAvFramePtr picture(av_frame_alloc());
    picture->format = format;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        throw std::runtime_error("no picture");
    for (int plane = 0; plane < 4 && picture->buf[plane]; ++plane)
        for (std::size_t i = 0; i < picture->buf[plane]->size; ++i)
            picture->buf[plane]->data[i] = uint8_t(seed + i);
    picture->color_range = AVCOL_RANGE_JPEG;
    std::memcpy(&picture->colorspace, &UnnamedSpace, sizeof UnnamedSpace);
    return picture;
}

TAvFramePtr Gray(int seed)
{
    return Picture(AV_PIX_FMT_GRAY8, 64, 64, seed);
}

// The picture's own bytes, without the padding of its lines.
std::vector<uint8_t> Packed(const AVFrame& picture)
{
    const auto format = AVPixelFormat(picture.format);
    std::vector<uint8_t> bytes(std::size_t(av_image_get_buffer_size(format, picture.width, picture.height, 1)));
    av_image_copy_to_buffer(bytes.data(), int(bytes.size()), picture.data, picture.linesize, format, picture.width,
                            picture.height, 1);
    return bytes;
}

std::vector<std::ptrdiff_t> KeptOf(const TFrameCache& cache, std::ptrdiff_t last)
{
    std::vector<std::ptrdiff_t> kept;
    for (std::ptrdiff_t entry = 0; entry <= last; ++entry)
        if (cache.Find(entry))
            kept.push_back(entry);
    return kept;
}

using Entries = std::vector<std::ptrdiff_t>;

// The pictures kept are those in the window around the focus: moving the focus
// or narrowing the window drops the rest, and none is kept outside it.
TEST(FrameCache, KeepsTheWindowAroundTheFocus)
{
    TFrameCache cache;
    cache.SetWindow({3, 1});
    cache.SetFocus(9);
    for (std::ptrdiff_t entry = 0; entry <= 12; ++entry)
        cache.Store(entry, *Gray(int(entry)));
    EXPECT_EQ(KeptOf(cache, 20), (Entries{6, 7, 8, 9, 10}));
    for (std::ptrdiff_t entry : {6, 10})
        EXPECT_EQ(Packed(*cache.Find(entry)), Packed(*Gray(int(entry)))) << entry;

    cache.SetFocus(7);
    EXPECT_EQ(KeptOf(cache, 20), (Entries{6, 7, 8}));
    cache.Store(4, *Gray(4));
    cache.Store(3, *Gray(3));
    EXPECT_EQ(KeptOf(cache, 20), (Entries{4, 6, 7, 8}));
    EXPECT_TRUE(cache.Wants(4));
    EXPECT_FALSE(cache.Wants(3));

    cache.SetWindow({1, 0});
    EXPECT_EQ(KeptOf(cache, 20), (Entries{6, 7}));
    cache.SetWindow(TFrameCache::NoPictures);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.Store(7, *Gray(7));
    EXPECT_EQ(cache.Count(), 0u);
}

// The limit in bytes is the window's pictures at the size of the one stored, and
// never more than MaxBytes: large pictures keep fewer, those nearest the focus,
// and of two as near the earlier, as stepping back needs it next.
TEST(FrameCache, LimitScalesWithThePicture)
{
    // One picture's buffers, held under every entry: a megabyte each, mapped once.
    const TAvFramePtr picture = Picture(AV_PIX_FMT_GRAY8, 1024, 1024, 0);
    const std::size_t bytes = picture->buf[0]->size;
    const auto fitting = std::ptrdiff_t(TFrameCache::MaxBytes / bytes);
    TFrameCache cache;
    cache.SetWindow({1000, 1000});
    cache.SetFocus(500);
    for (std::ptrdiff_t entry = 0; entry <= 1000; ++entry)
        cache.Store(entry, *picture);
    EXPECT_EQ(cache.Count(), std::size_t(fitting));
    EXPECT_LE(cache.Bytes(), TFrameCache::MaxBytes);
    const std::ptrdiff_t first = 500 - fitting / 2;
    const std::ptrdiff_t last = 500 + (fitting - 1) / 2;
    EXPECT_TRUE(cache.Find(first) && cache.Find(last));
    EXPECT_FALSE(cache.Find(first - 1) || cache.Find(last + 1));

    // Small pictures: the window alone bounds them.
    TFrameCache small;
    small.SetWindow({2, 2});
    small.SetFocus(10);
    for (std::ptrdiff_t entry = 0; entry <= 20; ++entry)
        small.Store(entry, *Gray(int(entry)));
    EXPECT_EQ(KeptOf(small, 20), (Entries{8, 9, 10, 11, 12}));
    EXPECT_EQ(small.Bytes(), 5 * Gray(0)->buf[0]->size);
}

// A kept picture is a reference to the decoder's own: its pixels are not copied,
// and it stays whole after the decoder lets go of its picture.
TEST(FrameCache, KeepsAReference)
{
    TFrameCache cache;
    TAvFramePtr picture = Gray(1);
    const uint8_t* pixels = picture->data[0];
    cache.Store(4, *picture);
    cache.Store(4, *Gray(2));
    av_frame_unref(picture.get());
    ASSERT_TRUE(cache.Find(4));
    EXPECT_EQ(cache.Find(4)->data[0], pixels);
    EXPECT_EQ(Packed(*cache.Find(4)), Packed(*Gray(1)));
    EXPECT_EQ(cache.Count(), 1u);
    cache.Clear();
    EXPECT_EQ(cache.Find(4), nullptr);
    EXPECT_EQ(cache.Bytes(), 0u);
}

// Pixels, palette and the colour fields the converter reads come back as they
// went in, for layouts of every kind and sizes no SIMD block divides.
TEST(FrameCache, KeepsEveryLayout)
{
    struct Case
    {
        AVPixelFormat Format;
        int Width, Height;
    };
    const Case cases[] = {{AV_PIX_FMT_YUV420P, 31, 3},   {AV_PIX_FMT_YUVJ422P, 319, 240}, {AV_PIX_FMT_BGR24, 5, 7},
                          {AV_PIX_FMT_PAL8, 9, 4},       {AV_PIX_FMT_MONOWHITE, 13, 2},   {AV_PIX_FMT_NV12, 6, 5},
                          {AV_PIX_FMT_YUV444P16LE, 3, 3}};
    TFrameCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(av_get_pix_fmt_name(c.Format));
        const TAvFramePtr picture = Picture(c.Format, c.Width, c.Height, c.Width);
        cache.Store(0, *picture);
        const AVFrame* kept = cache.Find(0);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->format, c.Format);
        EXPECT_EQ(kept->width, c.Width);
        EXPECT_EQ(kept->height, c.Height);
        EXPECT_EQ(kept->color_range, AVCOL_RANGE_JPEG);
        EXPECT_EQ(StoredSpace(*kept), UnnamedSpace);
        EXPECT_EQ(Packed(*kept), Packed(*picture));
        cache.Clear();
    }
}

} // namespace
