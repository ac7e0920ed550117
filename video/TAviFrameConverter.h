#pragma once

#include "video/TAvPointers.h"

#include <QImage>

// Converts between 32-bit images and the pictures of decoders and encoders,
// keeping the conversion set up between frames of the same format. Images go
// into BT.601 4:2:0 pictures through libyuv, some twenty times faster than
// libswscale and within the rounding of its colours; every other conversion
// goes through libswscale.
class TAviFrameConverter
{
public:
    // A new image of the picture's own size; its pixels go back to a shared pool
    // when the last copy of it is gone. A null image when the picture cannot be
    // converted.
    QImage ToImage(const AVFrame& picture);
    // Fills `picture`, whose format, size and buffers are set, from `image`.
    bool FromImage(const QImage& image, AVFrame& picture);

private:
    struct TPaddedLines
    {
        TAvBufferPtr Pixels;
        int Stride = 0;
    };
    static int PaddedStride(int width);
    static std::size_t PaddedBytes(int stride, int height);
    static TPaddedLines PaddedLines(int width, int height);
    SwsContext* Prepare(const AVFrame& picture, bool toImage);
    static bool TakesLibyuv(const AVFrame& picture);
    static bool FromImageByLibyuv(const QImage& source, AVFrame& picture);
    bool FromImageBySwscale(const QImage& source, AVFrame& picture);

    TSwsContextPtr FContext;
    // The image's lines as libswscale may read them, kept between frames.
    TPaddedLines FSource;
    QSize FSourceSize;
};
