#pragma once
// An hour of gaze at 500 samples per second for the heat map benchmarks:
// fixations of 150 to 500 ms at random places of the tracker's 260 x 240
// space, a unit of tremor within each, and a blink now and then.
#include "tests/support/TEyedatWriter.h"

#include <QString>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace HourOfGaze {

constexpr int Rate = 500;
constexpr int Samples = 3600 * Rate;

// Writes the hour that `seed` makes to `path`; the same seed, the same gaze.
inline QString Write(const QString& path, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(10, 250), y(10, 230), length(75, 250), tremor(-1, 1);
    TEyedatWriter writer = TEyedatWriter::ThreeItems(Rate);
    std::vector<std::array<uint32_t, 3>> samples;
    samples.reserve(Samples + 1);
    while (int(samples.size()) <= Samples) {
        const int cx = x(random), cy = y(random), n = length(random);
        const uint32_t pupil = random() % 20 == 0 ? 0 : 40;
        for (int k = 0; k < n && int(samples.size()) <= Samples; ++k)
            samples.push_back({uint32_t(cx + tremor(random)), uint32_t(cy + tremor(random)), pupil});
    }
    writer.AddSegment(samples);
    writer.Save(path.toStdString());
    return path;
}

} // namespace HourOfGaze
