#include "core/THeatMapPainter.h"

#include "core/TDifferenceHeatMap.h"
#include "core/TDivergingColours.h"
#include "core/THeatMap.h"
#include "core/TViridis.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int BarLeft = 10;
constexpr int BarWidth = 16;
constexpr int BarTop = 24;
constexpr int BarBottomMargin = 10;
constexpr int LabelGap = 6;

template <int Levels> std::array<QRgb, Levels> ShadeTable(QRgb (*shade)(int))
{
    std::array<QRgb, Levels> table{};
    for (int level = 0; level < Levels; ++level)
        table[size_t(level)] = shade(level);
    return table;
}

int Blend(int under, int over, int alpha)
{
    return (under * (255 - alpha) + over * alpha + 127) / 255;
}

// The opacity of `fraction` of the scale, fading in over its lowest `fadeFraction`.
int FadedAlpha(double fraction, double fadeFraction)
{
    const double fade = std::min(1.0, fraction / fadeFraction);
    return int(std::lround(255.0 * THeatMapPainter::MaxOpacity * fade));
}

// Blends over each pixel the shade of level value x scale + offset.
void BlendShades(QImage& picture, const std::vector<float>& values, float scale, float offset, const QRgb* shades)
{
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const float* row = &values[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            const QRgb shade = shades[size_t(row[x] * scale + offset + 0.5f)];
            const int alpha = qAlpha(shade);
            if (alpha == 0)
                continue;
            const QRgb under = line[x];
            line[x] = qRgb(Blend(qRed(under), qRed(shade), alpha), Blend(qGreen(under), qGreen(shade), alpha),
                           Blend(qBlue(under), qBlue(shade), alpha));
        }
    }
}

QFont ScaleFont()
{
    // A named font with a size in pixels, so the window and the command line
    // draw the same scale whatever the screen.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// `colourAt` gives the colour of a fraction of the bar from its bottom, 0 .. 1.
void DrawBar(QPainter& painter, const QRect& bar, QRgb (*colourAt)(double))
{
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        const double fraction = bar.height() > 1 ? double(bar.bottom() - y) / (bar.height() - 1) : 1.0;
        painter.setPen(QColor::fromRgb(colourAt(fraction)));
        painter.drawLine(bar.left(), y, bar.right(), y);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
}

void DrawScale(QPainter& painter, const QRect& bar, double bottom, double top, const QString& unit)
{
    const QFontMetrics metrics(painter.font());
    const int x = bar.right() + LabelGap;
    for (const double fraction : {1.0, 0.5, 0.0}) {
        const int y = bar.bottom() - int(std::lround(fraction * (bar.height() - 1)));
        painter.drawLine(bar.right() + 1, y, bar.right() + 3, y);
        painter.drawText(x, y + metrics.capHeight() / 2,
                         THeatMapPainter::ScaleText(bottom + fraction * (top - bottom)));
    }
    painter.drawText(bar.left() - 2, metrics.ascent() + 2, unit);
}

// `picture` with the panel of a bar whose colours run from `bottom` to `top`.
QImage WithBar(const QImage& picture, QRgb (*colourAt)(double), double bottom, double top, const QString& unit)
{
    QImage result(picture.width() + THeatMapPainter::PanelWidth, picture.height(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    painter.setFont(ScaleFont());
    const int barHeight = std::max(2, picture.height() - BarTop - BarBottomMargin);
    const QRect bar(picture.width() + BarLeft, BarTop, BarWidth, barHeight);
    DrawBar(painter, bar, colourAt);
    DrawScale(painter, bar, bottom, top, unit);
    return result;
}

QRgb DivergingAtBarFraction(double fraction)
{
    return TDivergingColours::AtFraction(2.0 * fraction - 1.0);
}
} // namespace

QRgb THeatMapPainter::Shade(int level)
{
    const int alpha = FadedAlpha(double(level) / (TViridis::Levels - 1), FadeFraction);
    return (TViridis::At(level) & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}

QRgb THeatMapPainter::DifferenceShade(int level)
{
    const double fraction = std::abs(level - TDivergingColours::Middle) / double(TDivergingColours::Middle);
    const int alpha = FadedAlpha(fraction, DifferenceFadeFraction);
    return (TDivergingColours::At(level) & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}

void THeatMapPainter::DrawOver(QImage& picture, const THeatMap& heatMap)
{
    static const auto shades = ShadeTable<TViridis::Levels>(Shade);
    if (heatMap.Maximum() <= 0.0f)
        return;
    BlendShades(picture, heatMap.Density(), float(TViridis::Levels - 1) / heatMap.Maximum(), 0.0f, shades.data());
}

void THeatMapPainter::DrawOver(QImage& picture, const TDifferenceHeatMap& difference)
{
    static const auto shades = ShadeTable<TDivergingColours::Levels>(DifferenceShade);
    if (difference.Extent() <= 0.0f)
        return;
    const float middle = TDivergingColours::Middle;
    BlendShades(picture, difference.Values(), middle / difference.Extent(), middle, shades.data());
}

QImage THeatMapPainter::WithColourBar(const QImage& picture, const THeatMap& heatMap, const QString& unit)
{
    return WithBar(picture, TViridis::AtFraction, 0.0, heatMap.Maximum(), unit);
}

QImage THeatMapPainter::WithDivergingBar(const QImage& picture, const TDifferenceHeatMap& difference,
                                         const QString& unit)
{
    return WithBar(picture, DivergingAtBarFraction, -difference.Extent(), difference.Extent(), unit);
}

QString THeatMapPainter::ScaleText(double value)
{
    // Large values read better whole than with an exponent.
    if (std::abs(value) >= 100.0)
        return QString::number(std::llround(value));
    return QString::number(value, 'g', 3);
}
