#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

class TDifferenceHeatMap;
class THeatMap;

// How a heat map shows: its density as a fraction of its maximum picks a
// colour of the viridis map and an opacity that fades to nothing towards zero,
// so the background shows through where gaze hardly went and stays exactly as
// it was where none reached.
class THeatMapPainter
{
public:
    // Width of the panel beside the picture that holds the colour bar and its scale.
    static constexpr int PanelWidth = 100;
    static constexpr double MaxOpacity = 0.8;
    // The lowest part of the scale over which the colour fades in.
    static constexpr double FadeFraction = 0.25;
    // The same for a difference, either side of zero: wider, since the
    // diverging colours are pale near zero and would ring the gaze in white.
    static constexpr double DifferenceFadeFraction = 0.5;

    // The colour of `level` of the viridis map (0 .. 255) and its opacity, 0 .. 255.
    static QRgb Shade(int level);
    // Blends the heat map over `picture`, which has the heat map's size.
    static void DrawOver(QImage& picture, const THeatMap& heatMap);
    // `picture` with a panel to its right holding the colour bar, from zero at the
    // bottom to the maximum at the top, in `unit`.
    static QImage WithColourBar(const QImage& picture, const THeatMap& heatMap,
                                const QString& unit = QStringLiteral("ms/px\u00B2"));
    // A value of the scale as its labels show it: three digits, or whole from 100 up.
    static QString ScaleText(double value);

    // A difference's colour of the diverging map at `level` (0 .. 256, zero at
    // the middle) and its opacity, which fades to nothing towards zero.
    static QRgb DifferenceShade(int level);
    // Blends the difference over `picture`, which has its size, on a scale
    // from -Extent() to Extent().
    static void DrawOver(QImage& picture, const TDifferenceHeatMap& difference);
    // `picture` with a panel holding the diverging bar, from -Extent() at the
    // bottom through zero in the middle to Extent() at the top, in `unit`.
    static QImage WithDivergingBar(const QImage& picture, const TDifferenceHeatMap& difference, const QString& unit);
};
