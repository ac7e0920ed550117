#include "video/TAviFrameConverter.h"

#include "AviFixtures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QPainter>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// A picture whose columns differ, so a shifted or clipped line shows.
QImage Stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, x % 2 ? 200 : 40));
    return image;
}

TAvFramePtr Picture(AVPixelFormat format, int width, int height)
{
    TAvFramePtr picture(av_frame_alloc());
    picture->format = format;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        throw std::bad_alloc();
    return picture;
}

// Widths that are no multiple of libswscale's or libyuv's blocks, both ways
// through 4:2:0 (BT.601 by libyuv, BT.709 by libswscale) and 4:4:4. The padding
// is for the heap's sake: valgrind sees a write past a line.
TEST(AviFrameConverter, OddWidthsRoundTrip)
{
    struct TFormat
    {
        AVPixelFormat Format;
        AVColorSpace ColourSpace;
    };
    for (const TFormat format :
         {TFormat{AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED}, TFormat{AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709},
          TFormat{AV_PIX_FMT_YUV444P, AVCOL_SPC_UNSPECIFIED}, TFormat{AV_PIX_FMT_BGR24, AVCOL_SPC_UNSPECIFIED}}) {
        for (const QSize size :
             {QSize(25, 2), QSize(31, 2), QSize(63, 5), QSize(127, 3), QSize(319, 24), QSize(639, 8)}) {
            SCOPED_TRACE(testing::Message()
                         << av_get_pix_fmt_name(format.Format) << " " << av_color_space_name(format.ColourSpace) << " "
                         << size.width() << "x" << size.height());
            const QImage source = Stripes(size.width(), size.height());
            TAviFrameConverter converter;
            TAvFramePtr picture = Picture(format.Format, size.width(), size.height());
            picture->colorspace = format.ColourSpace;
            ASSERT_TRUE(converter.FromImage(source, *picture));
            const QImage back = converter.ToImage(*picture);
            ASSERT_EQ(back.size(), size);
            ASSERT_EQ(back.format(), QImage::Format_RGB32);
            // Full-resolution formats keep each pixel; 4:2:0 shares colour between neighbours.
            const int tolerance = format.Format == AV_PIX_FMT_YUV420P ? 140 : 6;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_NEAR(qGray(back.pixel(x, y)), qGray(source.pixel(x, y)), tolerance) << x << "," << y;
        }
    }
}

// Colours of every hue, strength and brightness, changing smoothly.
QImage Varied(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                QColor::fromHsv(x * 359 / width, 40 + y * 215 / height, 90 + 160 * (x + y) / (width + height)).rgb());
    return image;
}

// The varied picture with what a scene and a trail add: hard-edged cards and 1-pixel lines.
QImage Edged(int width, int height)
{
    QImage image = Varied(width, height);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const QColor cards[] = {{214, 69, 65}, {46, 134, 193}, {39, 174, 96}, {243, 156, 18}, {255, 255, 255}, {0, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        painter.setBrush(cards[k]);
        painter.drawRect(k * width / 7 + 3, height / 3 + k * 5, width / 9, height / 4);
    }
    painter.setPen(QPen(QColor(0, 255, 0), 1));
    painter.drawLine(0, height - 7, width - 1, 5);
    return image;
}

// The three planes of a 4:2:0 picture, each without the padding of its lines.
using TPlanes = std::array<QByteArray, 3>;

QSize PlaneSize(QSize size, int plane)
{
    return plane == 0 ? size : QSize((size.width() + 1) / 2, (size.height() + 1) / 2);
}

TPlanes PlanesOf(const AVFrame& picture)
{
    TPlanes planes;
    for (int p = 0; p < 3; ++p) {
        const QSize size = PlaneSize(QSize(picture.width, picture.height), p);
        for (int y = 0; y < size.height(); ++y)
            planes[p].append(reinterpret_cast<const char*>(picture.data[p] + y * picture.linesize[p]), size.width());
    }
    return planes;
}

TAvFramePtr PictureOf(const TPlanes& planes, AVPixelFormat format, QSize size)
{
    TAvFramePtr picture = Picture(format, size.width(), size.height());
    for (int p = 0; p < 3; ++p) {
        const QSize plane = PlaneSize(size, p);
        for (int y = 0; y < plane.height(); ++y)
            std::memcpy(picture->data[p] + y * picture->linesize[p], planes[p].constData() + y * plane.width(),
                        plane.width());
    }
    return picture;
}

// The image as the ffmpeg tool converts it to `pixelFormat`.
TPlanes FfmpegPlanes(const AviFixtures& fixtures, const QImage& image, const QString& pixelFormat,
                     const QStringList& options)
{
    const QString raw = fixtures.WriteBytes(
        "image.bgra", QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    const QString yuv = fixtures.Path("image.yuv");
    AviFixtures::RunTool("ffmpeg", QStringList{"-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                                               QString("%1x%2").arg(image.width()).arg(image.height()), "-i", raw} +
                                       options + QStringList{"-pix_fmt", pixelFormat, "-f", "rawvideo", yuv});
    QFile file(yuv);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no picture from ffmpeg");
    TPlanes planes;
    for (int p = 0; p < 3; ++p) {
        const QSize size = PlaneSize(image.size(), p);
        planes[p] = file.read(qint64(size.width()) * size.height());
    }
    return planes;
}

int MaxDifference(const QByteArray& a, const QByteArray& b)
{
    int largest = a.size() == b.size() ? 0 : 256;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
    return largest;
}

struct TColourCase
{
    AVPixelFormat Format;
    AVColorSpace ColourSpace;
    const char* FfmpegFormat;
    QStringList FfmpegOptions;
};

// BT.601 4:2:0 goes through libyuv, anything else through libswscale; both
// against the ffmpeg tool converting the same image with libswscale.
const TColourCase ColourCases[] = {
    {AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, "yuv420p", {}},
    {AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, "yuvj420p", {}},
    {AV_PIX_FMT_YUV420P, AVCOL_SPC_SMPTE170M, "yuv420p", {}},
    {AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, "yuv420p", {"-vf", "scale=out_color_matrix=bt709"}},
};

TAvFramePtr Converted(TAviFrameConverter& converter, const QImage& image, const TColourCase& c)
{
    TAvFramePtr picture = Picture(c.Format, image.width(), image.height());
    picture->colorspace = c.ColourSpace;
    if (!converter.FromImage(image, *picture))
        throw std::runtime_error("no conversion");
    return picture;
}

// Brightness to within rounding, colour to within a few levels, and a few
// levels back in RGB.
TEST(AviFrameConverter, ImagesIntoYuvMatchTheFfmpegTool)
{
    AviFixtures fixtures;
    const QImage image = Varied(640, 480);
    for (const TColourCase& c : ColourCases) {
        SCOPED_TRACE(testing::Message() << c.FfmpegFormat << " " << av_color_space_name(c.ColourSpace));
        TAviFrameConverter converter;
        const TAvFramePtr ours = Converted(converter, image, c);
        const TPlanes theirs = FfmpegPlanes(fixtures, image, c.FfmpegFormat, c.FfmpegOptions);
        const TPlanes planes = PlanesOf(*ours);
        EXPECT_LE(MaxDifference(planes[0], theirs[0]), 1);
        EXPECT_LE(MaxDifference(planes[1], theirs[1]), 3);
        EXPECT_LE(MaxDifference(planes[2], theirs[2]), 3);
        const TAvFramePtr reference = PictureOf(theirs, c.Format, image.size());
        reference->colorspace = c.ColourSpace;
        EXPECT_LE(MaxChannelDifference(converter.ToImage(*ours), converter.ToImage(*reference)), 8);
    }
}

// At hard edges the 4:2:0 colour of libyuv (the mean of four pixels) and of
// libswscale (a wider filter) part, by no more than the tool's own round trip
// loses.
TEST(AviFrameConverter, EdgesLoseNoMoreThanTheFfmpegToolsRoundTrip)
{
    AviFixtures fixtures;
    const QImage image = Edged(640, 480);
    for (const TColourCase& c : ColourCases) {
        SCOPED_TRACE(testing::Message() << c.FfmpegFormat << " " << av_color_space_name(c.ColourSpace));
        TAviFrameConverter converter;
        const QImage ours = converter.ToImage(*Converted(converter, image, c));
        const TAvFramePtr reference =
            PictureOf(FfmpegPlanes(fixtures, image, c.FfmpegFormat, c.FfmpegOptions), c.Format, image.size());
        reference->colorspace = c.ColourSpace;
        const QImage theirs = converter.ToImage(*reference);
        EXPECT_LE(MaxChannelDifference(ours, theirs), MaxChannelDifference(theirs, image));
        EXPECT_LE(MeanChannelDifference(ours, image), 1.15 * MeanChannelDifference(theirs, image));
    }
}

} // namespace

namespace {
TAvFramePtr Grey(int level)
{
    TAvFramePtr picture = Picture(AV_PIX_FMT_BGR24, 33, 4);
    for (int y = 0; y < picture->height; ++y)
        std::memset(picture->data[0] + std::ptrdiff_t(y) * picture->linesize[0], level,
                    std::size_t(picture->width) * 3);
    return picture;
}

bool AllGrey(const QImage& image, int level)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(level, level, level))
                return false;
    return true;
}
} // namespace

// Decoded images share a pool of pixel buffers: one still held must never be
// handed to the next picture, and one may outlive the converter that made it.
TEST(AviFrameConverter, HeldImagesKeepTheirPixels)
{
    std::vector<std::pair<QImage, int>> held;
    {
        TAviFrameConverter converter;
        for (int round = 0; round < 3; ++round) {
            for (int level = 10 * round; level < 10 * round + 6; ++level)
                held.emplace_back(converter.ToImage(*Grey(level)), level);
            // Give back every other image, so the pool has buffers to hand out again.
            for (std::size_t i = held.size() - 6; i < held.size(); i += 2)
                held[i].first = QImage();
        }
    }
    for (const auto& [image, level] : held) {
        if (!image.isNull())
            EXPECT_TRUE(AllGrey(image, level)) << level;
    }
}

namespace {
// What a composition draws over a scene: hard lines, a filled disc, a
// see-through area and antialiased edges.
void DrawOverlay(QImage& overlay, QRect area)
{
    QPainter painter(&overlay);
    painter.setPen(QPen(QColor(255, 0, 255), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.setBrush(QColor(0, 255, 0));
    painter.drawEllipse(area.center(), 4, 4);
    painter.setBrush(QColor(40, 80, 200, 90));
    painter.setPen(Qt::NoPen);
    painter.drawRect(area.adjusted(2, 2, -2, -2));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRectF(area).adjusted(0.5, 0.5, -0.3, -0.3));
}

bool Transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0)
                return false;
    return true;
}
} // namespace

// A scene's samples go out as they are where nothing is drawn over them; the
// bands of lines that hold drawing have the samples of drawing it into the
// whole picture made from the scene, bit for bit, and the overlay is cleared.
TEST(AviFrameConverter, OverlaidPictureKeepsTheSceneWhereNothingIsDrawn)
{
    struct TCase
    {
        AVPixelFormat Format;
        QSize Size;
        QRect Drawn;
    };
    // Sizes whose height is no multiple of a band, drawing across bands and in the last one.
    for (const TCase& c : {TCase{AV_PIX_FMT_YUV420P, {96, 64}, {10, 20, 40, 20}},
                           TCase{AV_PIX_FMT_YUVJ420P, {96, 64}, {50, 2, 30, 12}},
                           TCase{AV_PIX_FMT_YUV420P, {62, 38}, {5, 30, 50, 7}},
                           TCase{AV_PIX_FMT_YUVJ420P, {130, 50}, {0, 15, 129, 20}}}) {
        SCOPED_TRACE(testing::Message() << av_get_pix_fmt_name(c.Format) << " " << c.Size.width() << "x"
                                        << c.Size.height());
        TAviFrameConverter converter;
        const TAvFramePtr scene = Picture(c.Format, c.Size.width(), c.Size.height());
        ASSERT_TRUE(converter.FromImage(Edged(c.Size.width(), c.Size.height()), *scene));
        QImage overlay(c.Size, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(0);
        DrawOverlay(overlay, c.Drawn);

        QImage whole = converter.ToImage(*scene);
        QPainter(&whole).drawImage(0, 0, overlay);
        const TAvFramePtr expected = Picture(c.Format, c.Size.width(), c.Size.height());
        ASSERT_TRUE(converter.FromImage(whole, *expected));
        const TAvFramePtr laid = Picture(c.Format, c.Size.width(), c.Size.height());
        ASSERT_TRUE(TAviFrameConverter::PassesThrough(*scene, *laid));
        ASSERT_TRUE(converter.FromPicture(*scene, overlay, *laid));
        EXPECT_TRUE(Transparent(overlay));

        const TPlanes sceneSamples = PlanesOf(*scene), laidSamples = PlanesOf(*laid);
        const TPlanes expectedSamples = PlanesOf(*expected);
        for (int p = 0; p < 3; ++p) {
            const int shift = p == 0 ? 0 : 1;
            const int width = PlaneSize(c.Size, p).width();
            for (int y = 0; y < PlaneSize(c.Size, p).height(); ++y) {
                const int band = (y << shift) / 16;
                const bool drawnIn = band >= c.Drawn.top() / 16 && band <= c.Drawn.bottom() / 16;
                const TPlanes& want = drawnIn ? expectedSamples : sceneSamples;
                ASSERT_EQ(laidSamples[p].mid(y * width, width), want[p].mid(y * width, width))
                    << "plane " << p << " line " << y << (drawnIn ? " drawn over" : " untouched");
            }
        }
    }
}

// Only the same 4:2:0 samples in BT.601 of the same range and even size go out
// as they are; anything else is turned into colours and back.
TEST(AviFrameConverter, PicturesPassThroughOnlyAsTheEncoderTakesThem)
{
    struct TCase
    {
        const char* What;
        AVPixelFormat Scene;
        AVColorSpace Space;
        AVColorRange Range;
        AVPixelFormat Encoder;
        QSize EncoderSize;
        bool Passes;
    };
    const QSize size(64, 48);
    for (const TCase& c : {
             TCase{"same", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P, size,
                   true},
             TCase{"BT.601 named", AV_PIX_FMT_YUV420P, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, size,
                   true},
             TCase{"full range", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_JPEG, AV_PIX_FMT_YUVJ420P, size,
                   true},
             TCase{"BT.709", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, size, false},
             TCase{"full range into limited", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED,
                   AV_PIX_FMT_YUV420P, size, false},
             TCase{"full range by its flag", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_JPEG,
                   AV_PIX_FMT_YUV420P, size, false},
             TCase{"4:4:4", AV_PIX_FMT_YUV444P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV444P,
                   size, false},
             TCase{"another size", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED,
                   AV_PIX_FMT_YUV420P, {64, 50}, false},
             TCase{"odd size", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P,
                   {63, 37}, false},
         }) {
        SCOPED_TRACE(c.What);
        const QSize sceneSize = c.EncoderSize.width() % 2 ? c.EncoderSize : size;
        const TAvFramePtr scene = Picture(c.Scene, sceneSize.width(), sceneSize.height());
        scene->colorspace = c.Space;
        scene->color_range = c.Range;
        const TAvFramePtr picture = Picture(c.Encoder, c.EncoderSize.width(), c.EncoderSize.height());
        EXPECT_EQ(TAviFrameConverter::PassesThrough(*scene, *picture), c.Passes);
        QImage overlay(sceneSize, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(0);
        TAviFrameConverter converter;
        if (!c.Passes) {
            EXPECT_FALSE(converter.FromPicture(*scene, overlay, *picture));
        }
    }
}
