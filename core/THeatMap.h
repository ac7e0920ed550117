#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <vector>

// Where gaze rested on a picture: each point's weight in milliseconds spread by
// a Gaussian of `sigma` pixels whose weights sum to one, so the density reads
// in milliseconds of gaze per square pixel. The spread ends four sigma from
// each point, on a circle: a pixel farther than that from every point keeps a
// density of exactly zero.
//
// Points and sigma are in the pixels of the player picture; the map may be
// drawn at another size of nearly the same proportions, for a sharper figure.
// The density then still reads per square player pixel, so the numbers do not
// depend on the size drawn.
class THeatMap
{
public:
    static constexpr double MinSigma = 0.5;
    static constexpr double MaxSigma = 200.0;
    // The largest side a map is drawn at.
    static constexpr int MaxSide = 4000;

    // `sigma` within MinSigma .. MaxSigma; `drawnSize` empty: `size`. Throws
    // std::runtime_error when the spread would take more memory than a
    // picture of MaxSide x MaxSide.
    THeatMap(QSize size, double sigma, QSize drawnSize = QSize());

    // A thirtieth of the picture's width.
    static double DefaultSigma(int width);

    // The size drawn at, that of the density.
    QSize Size() const { return FSize; }
    QSize PlayerSize() const { return FPlayerSize; }
    // In player pixels.
    double Sigma() const { return FSigma; }
    // Four sigma in drawn pixels: the farthest a point reaches.
    double Cut() const { return FCut; }
    // Cut() rounded up: the square a point's spread is taken over.
    int Radius() const { return FRadius; }

    // Adds `weight` milliseconds at `point` of the player picture; a point off
    // the picture counts as far as its spread reaches in.
    void Add(QPoint point, double weight);
    // All the weight added, also that of points too far off the picture to reach in.
    double Total() const { return FTotal; }
    // Adds what was added to `other`, a map of the same sizes and sigma, times `factor`.
    void AddFrom(const THeatMap& other, double factor);
    // Spreads what was added so far; Value and Maximum read the result.
    void Spread();
    // Milliseconds per square player pixel at (x, y) of the drawn picture, once spread.
    float Value(int x, int y) const { return FDensity[size_t(y) * size_t(FSize.width()) + size_t(x)]; }
    float Maximum() const { return FMaximum; }
    const std::vector<float>& Density() const { return FDensity; }
    // Multiplies the spread density by `factor`, which is not negative.
    void Scale(double factor);

private:
    void SpreadRows(std::vector<float>& rows) const;
    void SpreadColumns(const std::vector<float>& rows);
    std::vector<uint16_t> VerticalDistances() const;
    void CutOutside();

    QSize FPlayerSize;
    QSize FSize;
    double FScaleX;
    double FScaleY;
    double FSigma;
    double FCut;
    int FRadius;
    int FPaddedWidth;
    int FPaddedHeight;
    std::vector<float> FKernel;   // 2 Radius + 1 weights
    std::vector<int> FHalfWidths; // for each row 0 .. Cut apart, how far across the cut reaches
    std::vector<float> FDeposits; // the points' weights, on the picture with a border of Radius
    std::vector<bool> FRowsUsed;  // rows of FDeposits holding any weight
    std::vector<float> FDensity;  // Size() after Spread
    float FMaximum = 0.0f;
    double FTotal = 0.0;
};
