#pragma once

#include <QPoint>
#include <QSize>

#include <vector>

// Where gaze rested on a picture: each point's weight in milliseconds spread by
// a Gaussian of `sigma` pixels whose weights sum to one, so the density reads
// in milliseconds of gaze per square pixel. The spread ends at Radius(), four
// sigma out, beyond which a point has no influence at all.
class THeatMap
{
public:
    static constexpr double MinSigma = 0.5;
    static constexpr double MaxSigma = 200.0;

    // `sigma` within MinSigma .. MaxSigma.
    THeatMap(QSize size, double sigma);

    // A thirtieth of the picture's width.
    static double DefaultSigma(int width);

    QSize Size() const { return FSize; }
    double Sigma() const { return FSigma; }
    int Radius() const { return FRadius; }

    // Adds `weight` milliseconds at `point`; a point off the picture counts as
    // far as its spread reaches in.
    void Add(QPoint point, double weight);
    // All the weight added, also that of points too far off the picture to reach in.
    double Total() const { return FTotal; }
    // Adds what was added to `other`, a map of the same size and sigma, times `factor`.
    void AddFrom(const THeatMap& other, double factor);
    // Spreads what was added so far; Value and Maximum read the result.
    void Spread();
    // Milliseconds per square pixel at (x, y) of the picture.
    float Value(int x, int y) const { return FDensity[size_t(y) * size_t(FSize.width()) + size_t(x)]; }
    float Maximum() const { return FMaximum; }
    const std::vector<float>& Density() const { return FDensity; }
    // Multiplies the spread density by `factor`, which is not negative.
    void Scale(double factor);

private:
    void SpreadRows(std::vector<float>& rows) const;
    void SpreadColumns(const std::vector<float>& rows);

    QSize FSize;
    double FSigma;
    int FRadius;
    int FPaddedWidth;
    int FPaddedHeight;
    std::vector<float> FKernel;   // 2 Radius + 1 weights summing to one
    std::vector<float> FDeposits; // the points' weights, on the picture with a border of Radius
    std::vector<bool> FRowsUsed;  // rows of FDeposits holding any weight
    std::vector<float> FDensity;  // Size() after Spread
    float FMaximum = 0.0f;
    double FTotal = 0.0;
};
