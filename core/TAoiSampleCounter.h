#pragma once

#include "core/TAoiSweep.h"

#include <QPoint>

#include <vector>

class TEyedatContainer;

// How many valid samples (pupil above 0) lie inside each area: a sample's point
// is where the trail draws it, its samples scaled as they are and shifted by
// `offset`, and the area's shape is the one at the sample's time, index x
// period. Linear in the samples, whatever the number of areas:
// - static areas add up a count of samples per pixel over the pixels they
//   hold, since the points of the trail are whole pixels;
// - dynamic ones take the samples in short runs, and only where an area's
//   edge may cross a run's box is each of its points asked about.
class TAoiSampleCounter
{
public:
    // Pixels counted at most, beyond which static areas go the dynamic ones' way.
    static constexpr long MaxPixels = 1L << 22;

    // Samples first .. last - 1; one count per area swept, in their order.
    static std::vector<long> Count(std::vector<TAoiSweep>& sweeps, const TEyedatContainer& eyedata, QPoint offset,
                                   int first, int last, long maxPixels = MaxPixels);
};
