#pragma once

#include <QString>

#include <array>
#include <optional>

// The playback clock at a chosen speed: from its start point it runs Speed()
// milliseconds of the recording for each millisecond of the real clock. Real
// times are readings of any running millisecond clock; only their differences count.
class TScaledClock
{
public:
    // The speeds offered, slowest first.
    static constexpr std::array<double, 5> Speeds = {0.25, 0.5, 1.0, 2.0, 4.0};
    // The index of real time, the speed at start.
    static constexpr int NormalSpeed = 2;

    // "0.25×" ... "4×".
    static QString SpeedText(int index);
    // The index of `speed` among Speeds; none for a speed not offered.
    static std::optional<int> SpeedIndexOf(double speed);

    int SpeedIndex() const { return FSpeedIndex; }
    double Speed() const { return Speeds[size_t(FSpeedIndex)]; }

    // The clock's time when the real clock reads `real`.
    int TimeAt(int real) const;
    // Runs on from `time`, starting when the real clock reads `real`.
    void Restart(int time, int real);
    // Goes on at another speed from the time reached at `real`, without a jump.
    void SetSpeedIndex(int index, int real);

private:
    int FSpeedIndex = NormalSpeed;
    int FStartTime = 0;
    int FStartReal = 0;
};
