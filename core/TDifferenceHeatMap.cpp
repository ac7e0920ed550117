/*
 * Subtracts two equal-sized heat maps' densities cell by cell, keeping the largest absolute
 * difference as the extent of a zero-centred scale.
 */
#include "core/TDifferenceHeatMap.h"

#include "core/THeatMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TDifferenceHeatMap::TDifferenceHeatMap(const THeatMap& first, const THeatMap& second)
    : FSize(first.Size()), FValues(first.Density().size())
{
    // A size mismatch throws before any subtraction.
    if (second.Size() != FSize)
        throw std::logic_error("Heat maps of different sizes cannot be subtracted.");
    const std::vector<float>& a = first.Density();
    const std::vector<float>& b = second.Density();
    for (size_t i = 0; i < FValues.size(); ++i) {
        FValues[i] = a[i] - b[i];
        FExtent = std::max(FExtent, std::abs(FValues[i]));
    }
}
