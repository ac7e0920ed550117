#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

class TDifferenceHeatMap;
class THeatMap;

// How a heat map shows: its density as a fraction of its maximum picks a
// colour of the viridis map and an opacity that fades to nothing towards zero,
// so the background shows through where gaze hardly went and stays exactly as
// it was where none reached. The colour bar shows the same opacities over a
// chequer, so its low end reads as see-through rather than as a colour of the
// scene. Its type grows with the picture, for figures of any size.
class THeatMapPainter
{
public:
    static constexpr double MaxOpacity = 0.8;
    // The lowest part of the scale over which the colour fades in.
    static constexpr double FadeFraction = 0.25;
    // The same for a difference, either side of zero: wider, since the
    // diverging colours are pale near zero and would ring the gaze in white.
    static constexpr double DifferenceFadeFraction = 0.5;
    // The fewest values the colour bar labels.
    static constexpr int MinTicks = 5;

    // The colour of `level` of the viridis map (0 .. 255) and its opacity, 0 .. 255.
    static QRgb Shade(int level);
    // Blends the heat map over `picture`, which has the heat map's size.
    static void DrawOver(QImage& picture, const THeatMap& heatMap);
    // `picture` with a panel to its right holding the colour bar, from zero at
    // the bottom to the maximum at the top, labelled in `unit`, and with
    // `caption`, when there is one, in a line under both.
    static QImage WithColourBar(const QImage& picture, const THeatMap& heatMap,
                                const QString& unit = QStringLiteral("ms/px\u00B2"), const QString& caption = {});

    // A difference's colour of the diverging map at `level` (0 .. 256, zero at
    // the middle) and its opacity, which fades to nothing towards zero.
    static QRgb DifferenceShade(int level);
    // Blends the difference over `picture`, which has its size, on a scale
    // from -Extent() to Extent().
    static void DrawOver(QImage& picture, const TDifferenceHeatMap& difference);
    // `picture` with a panel holding the diverging bar, from -Extent() at the
    // bottom through zero in the middle to Extent() at the top, in `unit`,
    // and the caption under both.
    static QImage WithDivergingBar(const QImage& picture, const TDifferenceHeatMap& difference, const QString& unit,
                                   const QString& caption = {});

    // The values a bar from `bottom` to `top` labels: the multiples of one
    // step (1, 2 or 5 times a power of ten) within it, at least MinTicks of
    // them; the bottom alone when the bar spans nothing.
    static std::vector<double> Ticks(double bottom, double top);
    // A value of the scale as its labels show it: three digits, or whole from 100 up.
    static QString ScaleText(double value);
    // The type of the scale and the caption beside a picture `height` pixels high.
    static QFont ScaleFont(int height);
    // Where the colour bar stands in the figure of a picture of `size`.
    static QRect BarRect(QSize size);
};
