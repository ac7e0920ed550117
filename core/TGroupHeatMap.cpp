/*
 * Collects participants' unspread maps into one map, added as they are when pooled or rescaled to
 * sum to 100 with equal weights, then spreads it once and divides it by the participants counted.
 */
#include "core/TGroupHeatMap.h"

TGroupHeatMap::TGroupHeatMap(QSize size, double sigma, TWeighting weighting, QSize drawnSize)
    : FMap(size, sigma, drawnSize), FWeighting(weighting)
{
}

void TGroupHeatMap::Add(const THeatMap& participant)
{
    if (FWeighting == TWeighting::Pooled) {
        FMap.AddFrom(participant, 1.0);
    } else {
        if (participant.Total() <= 0.0)
            return;
        // A participant with 4000 ms of gaze in all is added times 0.025, so that participant's
        // map sums to 100.
        FMap.AddFrom(participant, 100.0 / participant.Total());
    }
    ++FParticipants;
}

void TGroupHeatMap::Spread()
{
    FMap.Spread();
    if (FWeighting == TWeighting::Equal && FParticipants > 0)
        FMap.Scale(1.0 / FParticipants);
}

QString TGroupHeatMap::Unit(TWeighting weighting)
{
    return weighting == TWeighting::Equal ? QStringLiteral("%/px\u00B2") : QStringLiteral("ms/px\u00B2");
}
