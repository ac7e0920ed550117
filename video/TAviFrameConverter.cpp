#include "video/TAviFrameConverter.h"

namespace {
constexpr AVPixelFormat ImageFormat = AV_PIX_FMT_RGB32;

// The full-range aliases of the YUV formats, as the plain format and its range.
AVPixelFormat PlainFormat(AVPixelFormat format, bool& fullRange)
{
    fullRange = true;
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: break;
    }
    fullRange = false;
    return format;
}
} // namespace

SwsContext* TAviFrameConverter::Prepare(const AVFrame& picture, bool toImage)
{
    bool fullRange = false;
    const AVPixelFormat format = PlainFormat(AVPixelFormat(picture.format), fullRange);
    fullRange = fullRange || picture.color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat source = toImage ? format : ImageFormat;
    const AVPixelFormat target = toImage ? ImageFormat : format;
    // Bicubic is what the ffmpeg tools use, so pictures match theirs.
    SwsContext* context = sws_getCachedContext(FContext.release(), picture.width, picture.height, source,
                                               picture.width, picture.height, target, SWS_BICUBIC, nullptr, nullptr,
                                               nullptr);
    FContext.reset(context);
    if (context) {
        const int* coefficients = sws_getCoefficients(picture.colorspace);
        const int pictureRange = fullRange ? 1 : 0;
        sws_setColorspaceDetails(context, coefficients, toImage ? pictureRange : 1, coefficients,
                                 toImage ? 1 : pictureRange, 0, 1 << 16, 1 << 16);
    }
    return context;
}

QImage TAviFrameConverter::ToImage(const AVFrame& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    SwsContext* context = image.isNull() ? nullptr : Prepare(picture, true);
    if (!context)
        return QImage();
    uint8_t* target[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(context, picture.data, picture.linesize, 0, picture.height, target, targetStride) != picture.height)
        return QImage();
    return image;
}

bool TAviFrameConverter::FromImage(const QImage& image, AVFrame& picture)
{
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    SwsContext* context = source.size() == QSize(picture.width, picture.height) ? Prepare(picture, false) : nullptr;
    if (!context)
        return false;
    const uint8_t* planes[4] = {source.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(source.bytesPerLine()), 0, 0, 0};
    return sws_scale(context, planes, strides, 0, source.height(), picture.data, picture.linesize) > 0;
}
