#include "core/THeatMapPainter.h"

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

std::array<QRgb, TViridis::Levels> ShadeTable()
{
    std::array<QRgb, TViridis::Levels> table{};
    for (int level = 0; level < TViridis::Levels; ++level)
        table[size_t(level)] = THeatMapPainter::Shade(level);
    return table;
}

int Blend(int under, int over, int alpha)
{
    return (under * (255 - alpha) + over * alpha + 127) / 255;
}

QFont ScaleFont()
{
    // A named font with a size in pixels, so the window and the command line
    // draw the same scale whatever the screen.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

void DrawBar(QPainter& painter, const QRect& bar)
{
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        const double fraction = bar.height() > 1 ? double(bar.bottom() - y) / (bar.height() - 1) : 1.0;
        painter.setPen(QColor::fromRgb(TViridis::AtFraction(fraction)));
        painter.drawLine(bar.left(), y, bar.right(), y);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
}

void DrawScale(QPainter& painter, const QRect& bar, double maximum)
{
    const QFontMetrics metrics(painter.font());
    const int x = bar.right() + LabelGap;
    for (const double fraction : {1.0, 0.5, 0.0}) {
        const int y = bar.bottom() - int(std::lround(fraction * (bar.height() - 1)));
        painter.drawLine(bar.right() + 1, y, bar.right() + 3, y);
        painter.drawText(x, y + metrics.capHeight() / 2, THeatMapPainter::ScaleText(fraction * maximum));
    }
    painter.drawText(bar.left() - 2, metrics.ascent() + 2, QStringLiteral("ms/px\u00B2"));
}
} // namespace

QRgb THeatMapPainter::Shade(int level)
{
    const double fraction = double(level) / (TViridis::Levels - 1);
    const double fade = std::min(1.0, fraction / FadeFraction);
    const int alpha = int(std::lround(255.0 * MaxOpacity * fade));
    return (TViridis::At(level) & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}

void THeatMapPainter::DrawOver(QImage& picture, const THeatMap& heatMap)
{
    static const std::array<QRgb, TViridis::Levels> shades = ShadeTable();
    if (heatMap.Maximum() <= 0.0f)
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const float scale = float(TViridis::Levels - 1) / heatMap.Maximum();
    const std::vector<float>& density = heatMap.Density();
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const float* values = &density[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            const QRgb shade = shades[size_t(values[x] * scale + 0.5f)];
            const int alpha = qAlpha(shade);
            if (alpha == 0)
                continue;
            const QRgb under = line[x];
            line[x] = qRgb(Blend(qRed(under), qRed(shade), alpha), Blend(qGreen(under), qGreen(shade), alpha),
                           Blend(qBlue(under), qBlue(shade), alpha));
        }
    }
}

QImage THeatMapPainter::WithColourBar(const QImage& picture, const THeatMap& heatMap)
{
    QImage result(picture.width() + PanelWidth, picture.height(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    painter.setFont(ScaleFont());
    const int barHeight = std::max(2, picture.height() - BarTop - BarBottomMargin);
    const QRect bar(picture.width() + BarLeft, BarTop, BarWidth, barHeight);
    DrawBar(painter, bar);
    DrawScale(painter, bar, heatMap.Maximum());
    return result;
}

QString THeatMapPainter::ScaleText(double value)
{
    // Large values read better whole than with an exponent.
    if (value >= 100.0)
        return QString::number(std::llround(value));
    return QString::number(value, 'g', 3);
}
