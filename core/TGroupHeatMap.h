#pragma once

#include "core/THeatMap.h"

#include <QString>

// One heat map of many participants over the same picture. With equal weights
// each participant's gaze counts as shares of that participant's whole time
// (points off the picture included), so one who looked twice as long weighs
// no more; the map is the mean of those shares, in percent of a participant's
// gaze per square pixel, and groups of different sizes compare. Pooled, the
// milliseconds of all participants are simply added, as if one person had
// looked for all of them. Either way the points are spread once for the whole
// group.
class TGroupHeatMap
{
public:
    enum class TWeighting { Equal, Pooled };

    // Participants' maps have the player size `size`, `sigma` and `drawnSize`
    // (empty: `size`), as THeatMap's.
    TGroupHeatMap(QSize size, double sigma, TWeighting weighting, QSize drawnSize = QSize());

    // What one participant added to a map of the group's size and sigma, not
    // yet spread. With equal weights a participant without gaze has no shares
    // and is left out.
    void Add(const THeatMap& participant);
    // Spreads the group's points; Map() then reads the density.
    void Spread();

    const THeatMap& Map() const { return FMap; }
    TWeighting Weighting() const { return FWeighting; }
    // The participants counted.
    int Participants() const { return FParticipants; }
    // What the density reads in: "%/px²" with equal weights, "ms/px²" pooled.
    static QString Unit(TWeighting weighting);

private:
    THeatMap FMap;
    TWeighting FWeighting;
    int FParticipants = 0;
};
