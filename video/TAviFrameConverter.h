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
    // Whether FromPicture fills `picture` from `background` as it is: the same
    // 4:2:0 BT.601 samples in the same range and even size.
    static bool PassesThrough(const AVFrame& background, const AVFrame& picture);
    // Fills `picture` as FromImage would from `background` shown with
    // `overlay`, a premultiplied picture of its size, laid over it: only the
    // bands of lines the overlay covers go through 32-bit pixels, the rest keeps
    // the background's samples. The overlay is left transparent.
    bool FromPicture(const AVFrame& background, QImage& overlay, AVFrame& picture);

private:
    struct TPaddedLines
    {
        TAvBufferPtr Pixels;
        int Stride = 0;
    };
    static int PaddedStride(int width);
    static std::size_t PaddedBytes(int stride, int height);
    static TPaddedLines PaddedLines(int width, int height);
    static SwsContext* Prepare(TSwsContextPtr& kept, const AVFrame& picture, int height, bool toImage);
    bool LayBand(const AVFrame& background, QImage& overlay, int top, int height, AVFrame& picture);
    static bool TakesLibyuv(const AVFrame& picture);
    static bool FromImageByLibyuv(const QImage& source, AVFrame& picture);
    bool FromImageBySwscale(const QImage& source, AVFrame& picture);

    TSwsContextPtr FContext;
    // Bands of lines of a picture with an overlay, whole and the last one.
    TSwsContextPtr FBandContexts[2];
    TPaddedLines FBand;
    int FBandWidth = 0;
    // The image's lines as libswscale may read them, kept between frames.
    TPaddedLines FSource;
    QSize FSourceSize;
};
