#pragma once

#include "core/TAoiSet.h"

#include <QPoint>

#include <vector>

class TEyedatContainer;

// How many valid samples (pupil above 0) lie inside each area: a sample's point
// is where the trail draws it, its samples scaled as they are and shifted by
// `offset`, and the area's shape is the one at the sample's time, index x
// period. Linear in the samples: they are taken in short runs, and an area
// whose box misses a run's box is not asked about its points; a convex static
// shape that holds a run's whole box counts it without asking either.
class TAoiSampleCounter
{
public:
    // Samples first .. last - 1; one count per area of `set`, in its order.
    static std::vector<long> Count(const TAoiSet& set, const TEyedatContainer& eyedata, QPoint offset, int first,
                                   int last);
};
