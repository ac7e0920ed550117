#include "core/THeatMap.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// What a picture of MaxSide x MaxSide with a generous spread takes: its
// deposits, rows and density, 256 MB of them.
constexpr double MaxCells = 64.0 * 1024 * 1024;

// Weights summing to `sum`.
std::vector<float> GaussianKernel(double sigma, int radius, double sum)
{
    std::vector<double> weights(size_t(2 * radius + 1));
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i)
        total += weights[size_t(i + radius)] = std::exp(-0.5 * (i * i) / (sigma * sigma));
    std::vector<float> kernel(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        kernel[i] = float(weights[i] / total * sum);
    return kernel;
}

// For rows 0 .. cut apart, the largest distance across still within `cut`.
std::vector<int> HalfWidths(double cut)
{
    std::vector<int> widths;
    for (int dy = 0; dy * dy <= cut * cut; ++dy) {
        int h = int(std::sqrt(cut * cut - dy * dy));
        while (double(h + 1) * (h + 1) + dy * dy <= cut * cut)
            ++h;
        while (h > 0 && double(h) * h + dy * dy > cut * cut)
            --h;
        widths.push_back(h);
    }
    return widths;
}
} // namespace

THeatMap::THeatMap(QSize size, double sigma, QSize drawnSize)
    : FPlayerSize(size), FSize(drawnSize.isEmpty() ? size : drawnSize),
      FScaleX(double(FSize.width()) / size.width()), FScaleY(double(FSize.height()) / size.height()),
      FSigma(std::clamp(sigma, MinSigma, MaxSigma)), FCut(4.0 * FSigma * FScaleX), FRadius(int(std::ceil(FCut))),
      FPaddedWidth(FSize.width() + 2 * FRadius), FPaddedHeight(FSize.height() + 2 * FRadius)
{
    const double cells = (double(FPaddedWidth) + FSize.width()) * FPaddedHeight + double(FSize.width()) * FSize.height();
    if (cells > MaxCells)
        throw std::runtime_error(QStringLiteral("A heat map drawn at %1x%2 with sigma %3 px would need too much "
                                                "memory; give a smaller size or sigma.")
                                     .arg(FSize.width())
                                     .arg(FSize.height())
                                     .arg(FSigma)
                                     .toStdString());
    // Each pass's weights sum to the root of the area a player pixel covers,
    // so the density reads per square player pixel at any size drawn.
    FKernel = GaussianKernel(FSigma * FScaleX, FRadius, std::sqrt(FScaleX * FScaleY));
    FHalfWidths = HalfWidths(FCut);
    FDeposits.resize(size_t(FPaddedWidth) * size_t(FPaddedHeight));
    FRowsUsed.resize(size_t(FPaddedHeight));
}

double THeatMap::DefaultSigma(int width)
{
    return std::clamp(width / 30.0, MinSigma, MaxSigma);
}

void THeatMap::Add(QPoint point, double weight)
{
    FTotal += weight;
    // The drawn pixel under the middle of the player pixel.
    const int x = int(std::floor((point.x() + 0.5) * FScaleX)) + FRadius;
    const int y = int(std::floor((point.y() + 0.5) * FScaleY)) + FRadius;
    if (x < 0 || y < 0 || x >= FPaddedWidth || y >= FPaddedHeight)
        return;
    FDeposits[size_t(y) * size_t(FPaddedWidth) + size_t(x)] += float(weight);
    FRowsUsed[size_t(y)] = true;
}

void THeatMap::AddFrom(const THeatMap& other, double factor)
{
    if (other.FSize != FSize || other.FPlayerSize != FPlayerSize || other.FSigma != FSigma)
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
    // work a plain blur would do is left out. The two passes spread over a
    // square; what lies outside every point's circle is cut away after.
    std::vector<float> rows(size_t(FPaddedHeight) * size_t(FSize.width()));
    SpreadRows(rows);
    SpreadColumns(rows);
    CutOutside();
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
    FDensity.assign(width * size_t(FSize.height()), 0.0f);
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

// For each picture row and padded column, how many rows away the nearest point
// of that column lies, up to one more than the cut reaches.
std::vector<uint16_t> THeatMap::VerticalDistances() const
{
    const size_t width = size_t(FPaddedWidth);
    const int far = int(FHalfWidths.size());
    std::vector<uint16_t> distances(size_t(FSize.height()) * width, uint16_t(far));
    // Downwards from the nearest point above, then upwards from the nearest below.
    for (const int step : {1, -1}) {
        std::vector<int> nearest(width, step > 0 ? std::numeric_limits<int>::min() / 2
                                                 : std::numeric_limits<int>::max() / 2);
        for (int y = step > 0 ? 0 : FPaddedHeight - 1; y >= 0 && y < FPaddedHeight; y += step) {
            if (FRowsUsed[size_t(y)]) {
                const float* deposits = &FDeposits[size_t(y) * width];
                for (size_t x = 0; x < width; ++x) {
                    if (deposits[x] != 0.0f)
                        nearest[x] = y;
                }
            }
            const int row = y - FRadius;
            if (row < 0 || row >= FSize.height())
                continue;
            uint16_t* out = &distances[size_t(row) * width];
            for (size_t x = 0; x < width; ++x)
                out[x] = uint16_t(std::min(int(out[x]), std::min(far, std::abs(y - nearest[x]))));
        }
    }
    return distances;
}

void THeatMap::CutOutside()
{
    const std::vector<uint16_t> distances = VerticalDistances();
    const int width = FSize.width();
    const int far = int(FHalfWidths.size());
    std::vector<int> reachLeft(static_cast<size_t>(FPaddedWidth));
    for (int y = 0; y < FSize.height(); ++y) {
        const uint16_t* vertical = &distances[size_t(y) * size_t(FPaddedWidth)];
        // A padded column whose nearest point is dy rows away reaches
        // HalfWidths[dy] columns either side. Left to right, the farthest
        // right any column so far reaches; right to left, the farthest left.
        int right = std::numeric_limits<int>::min();
        for (int x = 0; x < FPaddedWidth; ++x) {
            if (vertical[x] < far)
                right = std::max(right, x + FHalfWidths[vertical[x]]);
            reachLeft[size_t(x)] = right;
        }
        int left = std::numeric_limits<int>::max();
        float* out = &FDensity[size_t(y) * size_t(width)];
        for (int x = FPaddedWidth - 1; x >= FRadius; --x) {
            if (vertical[x] < far)
                left = std::min(left, x - FHalfWidths[vertical[x]]);
            const int column = x - FRadius;
            if (column < width && reachLeft[size_t(x)] < x && left > x)
                out[column] = 0.0f;
        }
    }
}
