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

std::vector<std::ptrdiff_t> KeptOf(TFrameCache& cache, std::ptrdiff_t last)
{
    std::vector<std::ptrdiff_t> kept;
    for (std::ptrdiff_t entry = 0; entry <= last; ++entry)
        if (cache.Find(entry))
            kept.push_back(entry);
    return kept;
}

using Entries = std::vector<std::ptrdiff_t>;

// Room for three pictures: the ones nearest the focus stay, a farther one is not
// taken in, and of two as near the earlier stays, as stepping back needs it next.
TEST(FrameCache, KeepsThePicturesNearestTheFocus)
{
    TFrameCache cache;
    cache.Store(0, *Gray(0));
    const std::size_t onePicture = cache.Bytes();
    cache.SetLimit(3 * onePicture);

    cache.SetFocus(9);
    for (std::ptrdiff_t entry = 0; entry <= 9; ++entry)
        cache.Store(entry, *Gray(int(entry)));
    EXPECT_EQ(KeptOf(cache, 20), (Entries{7, 8, 9}));
    EXPECT_EQ(cache.Bytes(), 3 * onePicture);
    for (std::ptrdiff_t entry : {7, 8, 9})
        EXPECT_EQ(Packed(*cache.Find(entry)), Packed(*Gray(int(entry)))) << entry;

    cache.SetFocus(6);
    cache.Store(6, *Gray(6));
    cache.Store(2, *Gray(2));
    EXPECT_EQ(KeptOf(cache, 20), (Entries{6, 7, 8}));

    cache.SetFocus(7);
    cache.SetLimit(2 * onePicture);
    EXPECT_EQ(KeptOf(cache, 20), (Entries{6, 7}));
    cache.SetLimit(onePicture - 1);
    EXPECT_EQ(KeptOf(cache, 20), Entries{});
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.Store(7, *Gray(7));
    EXPECT_EQ(cache.Count(), 0u);
}

// A kept picture is a copy: what later happens to the decoder's picture, its
// pixels overwritten or its buffers released, does not reach it.
TEST(FrameCache, KeepsACopy)
{
    TFrameCache cache;
    TAvFramePtr picture = Gray(1);
    cache.Store(4, *picture);
    cache.Store(4, *Gray(2));
    std::memset(picture->data[0], 0xEE, std::size_t(picture->linesize[0]) * picture->height);
    av_frame_unref(picture.get());
    ASSERT_TRUE(cache.Find(4));
    EXPECT_EQ(Packed(*cache.Find(4)), Packed(*Gray(1)));
    EXPECT_EQ(cache.Count(), 1u);
    cache.Clear();
    EXPECT_EQ(cache.Find(4), nullptr);
    EXPECT_EQ(cache.Bytes(), 0u);
}

// Pixels, palette and the colour fields the converter reads come back as they
// went in, for layouts of every kind and sizes no SIMD block divides.
TEST(FrameCache, CopiesEveryLayout)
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
