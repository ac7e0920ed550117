/*
 * Colours density maps and difference maps over a picture and builds the figure beside it: a
 * colour bar, tick labels, a unit and an optional caption. Shade and DifferenceShade fill two
 * tables, built on first use, that pair each level's colour with an opacity fading towards zero.
 * DrawOver turns each value into an index into one of these tables and alpha-blends it into an
 * RGB32 picture. Figure widens the picture by a panel whose measures TPanelLayout takes from the
 * picture's height. It paints the bar over a chequer in the same shades, then the ticks from Ticks
 * with labels from ScaleText, and last the wrapped caption below.
 */
#include "core/THeatMapPainter.h"

#include "core/TDifferenceHeatMap.h"
#include "core/TDivergingColours.h"
#include "core/THeatMap.h"
#include "core/TViridis.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Light enough for black type, far enough apart to read as a chequer.
constexpr QRgb ChequerLight = 0xFFFFFFFFu;
constexpr QRgb ChequerDark = 0xFFC8C8C8u;

// Calls `shade` once for each level from 0 to Levels - 1.
template <int Levels> std::array<QRgb, Levels> ShadeTable(QRgb (*shade)(int))
{
    std::array<QRgb, Levels> table{};
    for (int level = 0; level < Levels; ++level)
        table[size_t(level)] = shade(level);
    return table;
}

const std::array<QRgb, TViridis::Levels>& ViridisShades()
{
    // Built on first use; later calls reuse the table.
    static const auto shades = ShadeTable<TViridis::Levels>(THeatMapPainter::Shade);
    return shades;
}

const std::array<QRgb, TDivergingColours::Levels>& DivergingShades()
{
    static const auto shades = ShadeTable<TDivergingColours::Levels>(THeatMapPainter::DifferenceShade);
    return shades;
}

int Blend(int under, int over, int alpha)
{
    // An integer blend with rounding: under 0, over 255 and alpha 128 give (32640 + 127) / 255 =
    // 128.
    return (under * (255 - alpha) + over * alpha + 127) / 255;
}

QRgb Blended(QRgb under, QRgb shade)
{
    // The result is always opaque, since qRgb sets the alpha to 255.
    const int alpha = qAlpha(shade);
    return qRgb(Blend(qRed(under), qRed(shade), alpha), Blend(qGreen(under), qGreen(shade), alpha),
                Blend(qBlue(under), qBlue(shade), alpha));
}

// The opacity of `fraction` of the scale, fading in over its lowest `fadeFraction`.
int FadedAlpha(double fraction, double fadeFraction)
{
    // With the fade over the lowest 0.25, a fraction of 0.1 gives a fade of 0.4 and an alpha of
    // lround(255 * 0.8 * 0.4) = 82. Fractions of 0.25 and above give 204, and zero gives 0.
    const double fade = std::min(1.0, fraction / fadeFraction);
    return int(std::lround(255.0 * THeatMapPainter::MaxOpacity * fade));
}

// Blends over each pixel the shade of level value x scale + offset.
void BlendShades(QImage& picture, const std::vector<float>& values, float scale, float offset, const QRgb* shades)
{
    // Converted first, so that each scan line can be read and written as one QRgb per pixel.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The values are read row by row at the picture's width, so they must hold at least width
        // x height entries.
        const float* row = &values[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            // Adding 0.5 before the cast rounds the index. A density at the maximum lands on the
            // last level, and a difference at -Extent lands on level 0.
            const QRgb shade = shades[size_t(row[x] * scale + offset + 0.5f)];
            // Fully transparent shades are skipped, so pixels that no gaze reached keep their
            // colour exactly.
            if (qAlpha(shade) != 0)
                line[x] = Blended(line[x], shade);
        }
    }
}

// The measures of the panel beside a picture, all from the size of its type.
struct TPanelLayout
{
    // From the top: half an Em of margin, one line for the unit, an Em of gap, then the bar down
    // to an Em above the foot. The bar is at least 2 rows high, so DrawBar never divides by zero.
    explicit TPanelLayout(int height)
        : Font(THeatMapPainter::ScaleFont(height)), Em(Font.pixelSize()), Metrics(Font),
          Bar(Em, Em / 2 + Metrics.height() + Em, std::max(Em, Em * 3 / 2),
              std::max(2, height - (Em / 2 + Metrics.height() + Em) - Em))
    {
    }

    QFont Font;
    int Em;
    QFontMetrics Metrics;
    QRect Bar;
    // Ticks are at least 3 pixels long, even with a small font.
    int Tick() const { return std::max(3, Em / 3); }
    // The labels start past the bar's right edge, the tick, and a third of an Em of gap.
    int LabelLeft() const { return Bar.right() + 1 + Tick() + Em / 3; }
};

// The bar's rows from `bottom` at its foot to `top` at its head: `shadeAt`
// gives the shade of a fraction of the bar, 0 .. 1, blended over the chequer.
void DrawBar(QImage& figure, const QRect& bar, QRgb (*shadeAt)(double))
{
    // Each chequer cell is a third of the bar's width, and never less than 2 pixels.
    const int cell = std::max(2, bar.width() / 3);
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        // The bottom row gets 0 and the top row gets 1. In a bar 101 rows high, the row 50 above
        // the bottom gets 0.5.
        const double fraction = bar.height() > 1 ? double(bar.bottom() - y) / (bar.height() - 1) : 1.0;
        const QRgb shade = shadeAt(fraction);
        auto* line = reinterpret_cast<QRgb*>(figure.scanLine(y));
        for (int x = bar.left(); x <= bar.right(); ++x) {
            // Cells whose column and row counts add up to an odd number are dark.
            const bool dark = ((x - bar.left()) / cell + (y - bar.top()) / cell) % 2 == 1;
            line[x] = Blended(dark ? ChequerDark : ChequerLight, shade);
        }
    }
    QPainter painter(&figure);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen, the shrunken rectangle puts the frame one pixel outside the bar on
    // every side.
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
}

void DrawScale(QPainter& painter, const TPanelLayout& layout, double bottom, double top, const QString& unit)
{
    const QRect& bar = layout.Bar;
    painter.setFont(layout.Font);
    painter.setPen(Qt::black);
    for (const double value : THeatMapPainter::Ticks(bottom, top)) {
        // The same fraction DrawBar gives each row, so a tick meets the row of its shade. A bar
        // spanning nothing puts its tick at the foot.
        const double fraction = top > bottom ? std::clamp((value - bottom) / (top - bottom), 0.0, 1.0) : 0.0;
        const int y = bar.bottom() - int(std::lround(fraction * (bar.height() - 1)));
        painter.drawLine(bar.right() + 1, y, bar.right() + layout.Tick(), y);
        // The baseline sits half a cap height below the tick, which centres the label's figures on
        // it.
        painter.drawText(layout.LabelLeft(), y + layout.Metrics.capHeight() / 2, THeatMapPainter::ScaleText(value));
    }
    // The unit goes in the line that TPanelLayout leaves above the bar.
    painter.drawText(bar.left() - 1, layout.Em / 2 + layout.Metrics.ascent(), unit);
}

int PanelWidth(const TPanelLayout& layout, double bottom, double top, const QString& unit)
{
    int labels = 0;
    for (const double value : THeatMapPainter::Ticks(bottom, top))
        labels = std::max(labels, layout.Metrics.horizontalAdvance(THeatMapPainter::ScaleText(value)));
    // The panel fits the wider of the unit line and the label column, plus an Em of margin on the
    // right.
    return std::max(layout.Bar.left() + layout.Metrics.horizontalAdvance(unit), layout.LabelLeft() + labels) +
           layout.Em;
}

// The caption's lines, wrapped to the figure's width.
QRect CaptionRect(const TPanelLayout& layout, int width, const QString& caption)
{
    if (caption.isEmpty())
        return {};
    // The room is so tall that only the width decides the wrapping; the returned rectangle gives
    // the height of the wrapped lines.
    const QRect room(layout.Em, 0, std::max(1, width - 2 * layout.Em), 1 << 20);
    return layout.Metrics.boundingRect(room, Qt::TextWordWrap, caption);
}

// `picture` with the panel of a bar whose shades run from `bottom` to `top`,
// and the caption under both.
QImage Figure(const QImage& picture, QRgb (*shadeAt)(double), double bottom, double top, const QString& unit,
              const QString& caption)
{
    const TPanelLayout layout(picture.height());
    const int width = picture.width() + PanelWidth(layout, bottom, top, unit);
    const QRect captionRect = CaptionRect(layout, width, caption);
    // The caption gets its wrapped height plus an Em: half above it, the rest below.
    const int captionHeight = caption.isEmpty() ? 0 : captionRect.height() + layout.Em;
    QImage result(width, picture.height() + captionHeight, QImage::Format_RGB32);
    result.fill(Qt::white);
    {
        // This painter closes at the end of the block, before DrawBar opens its own painter on the
        // same image.
        QPainter painter(&result);
        painter.drawImage(0, 0, picture);
    }
    // The layout measures the panel from its own left edge, so the bar is shifted by the picture's
    // width.
    DrawBar(result, layout.Bar.translated(picture.width(), 0), shadeAt);
    QPainter painter(&result);
    painter.translate(picture.width(), 0);
    DrawScale(painter, layout, bottom, top, unit);
    if (!caption.isEmpty()) {
        // Cleared so that the caption is placed in figure coordinates, across the whole width.
        painter.resetTransform();
        painter.drawText(QRect(layout.Em, picture.height() + layout.Em / 2, width - 2 * layout.Em, captionRect.height()),
                         Qt::TextWordWrap, caption);
    }
    return result;
}

QRgb ViridisAtBarFraction(double fraction)
{
    // Rounds the fraction to the nearest viridis level, so 0 gives the first level and 1 the last.
    return ViridisShades()[size_t(std::lround(fraction * (TViridis::Levels - 1)))];
}

QRgb DivergingAtBarFraction(double fraction)
{
    // A fraction of 0 maps to level 0, 0.5 to Middle, and 1 to twice Middle.
    return DivergingShades()[size_t(TDivergingColours::Middle +
                                    std::lround((2.0 * fraction - 1.0) * TDivergingColours::Middle))];
}
} // namespace

QRgb THeatMapPainter::Shade(int level)
{
    // The palette colour's own alpha bits are replaced by the faded opacity.
    const int alpha = FadedAlpha(double(level) / (TViridis::Levels - 1), FadeFraction);
    return (TViridis::At(level) & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}

QRgb THeatMapPainter::DifferenceShade(int level)
{
    // The distance from the middle as a share of a half: the middle level is fully transparent,
    // and both ends reach full opacity.
    const double fraction = std::abs(level - TDivergingColours::Middle) / double(TDivergingColours::Middle);
    const int alpha = FadedAlpha(fraction, DifferenceFadeFraction);
    return (TDivergingColours::At(level) & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}

void THeatMapPainter::DrawOver(QImage& picture, const THeatMap& heatMap)
{
    // An all-zero map leaves the picture as it was, and the scale never divides by zero.
    if (heatMap.Maximum() <= 0.0f)
        return;
    BlendShades(picture, heatMap.Density(), float(TViridis::Levels - 1) / heatMap.Maximum(), 0.0f,
                ViridisShades().data());
}

void THeatMapPainter::DrawOver(QImage& picture, const TDifferenceHeatMap& difference)
{
    if (difference.Extent() <= 0.0f)
        return;
    const float middle = TDivergingColours::Middle;
    // The offset puts zero at Middle, and the scale sends ±Extent to the two ends of the table.
    BlendShades(picture, difference.Values(), middle / difference.Extent(), middle, DivergingShades().data());
}

QImage THeatMapPainter::WithColourBar(const QImage& picture, const THeatMap& heatMap, const QString& unit,
                                      const QString& caption)
{
    return Figure(picture, ViridisAtBarFraction, 0.0, heatMap.Maximum(), unit, caption);
}

QImage THeatMapPainter::WithDivergingBar(const QImage& picture, const TDifferenceHeatMap& difference,
                                         const QString& unit, const QString& caption)
{
    return Figure(picture, DivergingAtBarFraction, -difference.Extent(), difference.Extent(), unit, caption);
}

std::vector<double> THeatMapPainter::Ticks(double bottom, double top)
{
    // Also catches NaN bounds, since every comparison with NaN is false.
    if (!(top > bottom))
        return {bottom};
    // From the largest step down, the first that leaves room for enough values.
    const double slack = 1e-9;
    // The search starts at the span's power of ten. For 0..37, power 1 gives 1, 2 and 4 values for
    // steps of 50, 20 and 10. Power 0 with step 5 gives 8, so the ticks are 0, 5, …, 35.
    for (int power = int(std::floor(std::log10(top - bottom)));; --power) {
        for (const double mantissa : {5.0, 2.0, 1.0}) {
            const double step = mantissa * std::pow(10.0, power);
            // The slack keeps a bound that is a multiple of the step, such as 0.3 / 0.1 =
            // 2.9999999999999996, counted as that multiple.
            const double first = std::ceil(bottom / step - slack);
            const double last = std::floor(top / step + slack);
            if (last - first + 1 < MinTicks)
                continue;
            std::vector<double> ticks;
            for (double k = first; k <= last; ++k)
                ticks.push_back(k == 0.0 ? 0.0 : k * step);
            return ticks;
        }
    }
}

QString THeatMapPainter::ScaleText(double value)
{
    // Large values read better whole than with an exponent.
    if (std::abs(value) >= 100.0)
        return QString::number(std::llround(value));
    // Three significant digits: 12.345 shows as "12.3", and 0.00123 as "0.00123".
    return QString::number(value, 'g', 3);
}

QFont THeatMapPainter::ScaleFont(int height)
{
    // A named font with a size in pixels, so the window and the command line
    // draw the same scale whatever the screen; a thirty-second of the picture,
    // never below 12 pixels.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A picture 640 pixels high gets 20-pixel type; one 200 high would get 6, which is raised to
    // 12.
    font.setPixelSize(std::max(12, int(std::lround(height / 32.0))));
    return font;
}

QRect THeatMapPainter::BarRect(QSize size)
{
    // Uses the same layout and shift as Figure, so the rectangle is where the bar is drawn.
    return TPanelLayout(size.height()).Bar.translated(size.width(), 0);
}
