#pragma once

#include <QSize>

#include <vector>

class THeatMap;

// One heat map minus another of the same picture: above zero where the first
// group's gaze rested more, below where the second's did.
class TDifferenceHeatMap
{
public:
    // Both spread, of one size; throws std::logic_error otherwise.
    TDifferenceHeatMap(const THeatMap& first, const THeatMap& second);

    QSize Size() const { return FSize; }
    float Value(int x, int y) const { return FValues[size_t(y) * size_t(FSize.width()) + size_t(x)]; }
    const std::vector<float>& Values() const { return FValues; }
    // The largest distance from zero either way, so a scale centred on zero
    // runs from -Extent() to Extent(); 0 where the maps are equal.
    float Extent() const { return FExtent; }

private:
    QSize FSize;
    std::vector<float> FValues;
    float FExtent = 0.0f;
};
