#include "core/THeatMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
std::vector<float> GaussianKernel(double sigma, int radius)
{
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i)
        sum += std::exp(-0.5 * (i * i) / (sigma * sigma));
    for (int i = -radius; i <= radius; ++i)
        kernel[size_t(i + radius)] = float(std::exp(-0.5 * (i * i) / (sigma * sigma)) / sum);
    return kernel;
}
} // namespace

THeatMap::THeatMap(QSize size, double sigma)
    : FSize(size), FSigma(std::clamp(sigma, MinSigma, MaxSigma)), FRadius(int(std::ceil(4.0 * FSigma))),
      FPaddedWidth(size.width() + 2 * FRadius), FPaddedHeight(size.height() + 2 * FRadius),
      FKernel(GaussianKernel(FSigma, FRadius)), FDeposits(size_t(FPaddedWidth) * size_t(FPaddedHeight)),
      FRowsUsed(size_t(FPaddedHeight)), FDensity(size_t(size.width()) * size_t(size.height()))
{
}

double THeatMap::DefaultSigma(int width)
{
    return std::clamp(width / 30.0, MinSigma, MaxSigma);
}

void THeatMap::Add(QPoint point, double weight)
{
    FTotal += weight;
    const int x = point.x() + FRadius;
    const int y = point.y() + FRadius;
    if (x < 0 || y < 0 || x >= FPaddedWidth || y >= FPaddedHeight)
        return;
    FDeposits[size_t(y) * size_t(FPaddedWidth) + size_t(x)] += float(weight);
    FRowsUsed[size_t(y)] = true;
}

void THeatMap::AddFrom(const THeatMap& other, double factor)
{
    if (other.FSize != FSize || other.FRadius != FRadius || other.FSigma != FSigma)
        throw std::logic_error("Heat maps of different sizes or spreads cannot be added.");
    const size_t width = size_t(FPaddedWidth);
    for (size_t y = 0; y < size_t(FPaddedHeight); ++y) {
        if (!other.FRowsUsed[y])
            continue;
        const float* from = &other.FDeposits[y * width];
        float* to = &FDeposits[y * width];
        for (size_t x = 0; x < width; ++x)
            to[x] += float(factor * from[x]);
        FRowsUsed[y] = true;
    }
    FTotal += factor * other.FTotal;
}

void THeatMap::Scale(double factor)
{
    for (float& value : FDensity)
        value = float(value * factor);
    FMaximum = float(FMaximum * factor);
}

void THeatMap::Spread()
{
    // Rows first, into only the picture's columns; then columns, skipping the
    // rows nothing reached. Gaze covers little of a picture, so most of the
    // work a plain blur would do is left out.
    std::vector<float> rows(size_t(FPaddedHeight) * size_t(FSize.width()));
    SpreadRows(rows);
    SpreadColumns(rows);
    FMaximum = FDensity.empty() ? 0.0f : *std::max_element(FDensity.begin(), FDensity.end());
}

void THeatMap::SpreadRows(std::vector<float>& rows) const
{
    const int width = FSize.width();
    for (int y = 0; y < FPaddedHeight; ++y) {
        if (!FRowsUsed[size_t(y)])
            continue;
        const float* deposits = &FDeposits[size_t(y) * size_t(FPaddedWidth)];
        float* row = &rows[size_t(y) * size_t(width)];
        for (int px = 0; px < FPaddedWidth; ++px) {
            const float weight = deposits[px];
            if (weight == 0.0f)
                continue;
            // Padded column px is picture column px - Radius, the kernel's middle.
            const int first = std::max(0, px - 2 * FRadius);
            const int last = std::min(width - 1, px);
            const float* kernel = &FKernel[size_t(first - (px - 2 * FRadius))];
            for (int x = first; x <= last; ++x)
                row[x] += weight * kernel[x - first];
        }
    }
}

void THeatMap::SpreadColumns(const std::vector<float>& rows)
{
    const size_t width = size_t(FSize.width());
    std::fill(FDensity.begin(), FDensity.end(), 0.0f);
    for (int y = 0; y < FSize.height(); ++y) {
        float* out = &FDensity[size_t(y) * width];
        // Picture row y gathers padded rows y .. y + 2 Radius.
        for (int i = 0; i <= 2 * FRadius; ++i) {
            if (!FRowsUsed[size_t(y + i)])
                continue;
            const float k = FKernel[size_t(i)];
            const float* in = &rows[size_t(y + i) * width];
            for (size_t x = 0; x < width; ++x)
                out[x] += k * in[x];
        }
    }
}
