/*
 * Turns real-clock readings into recording time at one of the offered speeds.
 */
#include "core/TScaledClock.h"

#include "core/TPlaybackClock.h"

#include <algorithm>

QString TScaledClock::SpeedText(int index)
{
    return QString::number(Speeds[size_t(index)]) + QChar(0x00D7);
}

std::optional<int> TScaledClock::SpeedIndexOf(double speed)
{
    const auto found = std::find(Speeds.begin(), Speeds.end(), speed);
    if (found == Speeds.end())
        return std::nullopt;
    return int(found - Speeds.begin());
}

int TScaledClock::TimeAt(int real) const
{
    // Example: started at time 1000 when real read 0, at speed 2 the reading 500 gives 1000 + 500
    // × 2 = 2000.
    return TPlaybackClock::Truncated(FStartTime + (double(real) - FStartReal) * Speed());
}

void TScaledClock::Restart(int time, int real)
{
    FStartTime = time;
    FStartReal = real;
}

void TScaledClock::SetSpeedIndex(int index, int real)
{
    // The time reached is taken at the old speed before the index changes, so playback does not
    // jump.
    Restart(TimeAt(real), real);
    FSpeedIndex = index;
}
