#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The 40-byte header of a device-independent bitmap.
struct TBitmapInfoHeader
{
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0; // BI_RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// Pictures as the rows of an uncompressed 24-bit bitmap: blue, green, red,
// bottom row first, each row padded to a multiple of 4 bytes.
class TAviDib
{
public:
    static constexpr int Bits = 24;

    static int DibRowBytes(int width, int bits);
    // Throws "Invalid bitmap" for a null picture and "Invalid pixel foramt"
    // for a depth other than 24 bits.
    static TBitmapInfoHeader PrepareDibHeader(const QImage& bitmap, int bits);
    static std::vector<uint8_t> CopyDibBits(const QImage& bitmap, int bits);
};
