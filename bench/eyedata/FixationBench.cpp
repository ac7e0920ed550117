// Usage: bench_fixations [DIR]   writes the recording (into DIR, kept) and measures
//
// One hour at 500 samples per second (1,800,000 samples) of a lifelike gaze:
// fixations of 0.2 to 0.8 s with a few units of noise, saccades between them
// and now and then a blink. Both figures are processor time in this process,
// best of several runs: opening the file into the container, and finding the
// fixations in it with the default limits. Printed beside its target, the
// detection at most 1.5 times the load.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "tests/support/TEyedatWriter.h"

namespace {

constexpr int Rate = 500;
constexpr size_t Samples = 3600 * Rate;
constexpr int Runs = 7;
constexpr double Target = 1.5; // detection against load, at most

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename TWork> double BestSeconds(TWork work)
{
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double start = CpuSeconds();
        work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

// A small generator of its own, so every run writes the same gaze.
class TRandom
{
public:
    int Below(int n) { return int((FState = FState * 6364136223846793005ull + 1442695040888963407ull) >> 33) % n; }

private:
    uint64_t FState = 42;
};

std::vector<std::array<uint32_t, 3>> LifelikeGaze()
{
    std::vector<std::array<uint32_t, 3>> samples;
    samples.reserve(Samples + 1);
    TRandom random;
    int x = 500, y = 400;
    for (int fixation = 0; samples.size() < Samples; ++fixation) {
        const int length = 100 + random.Below(300);
        for (int k = 0; k < length; ++k)
            samples.push_back(
                {uint32_t(x + random.Below(9)), uint32_t(y + random.Below(7)), uint32_t(40 + random.Below(5))});
        const int toX = 50 + random.Below(900), toY = 50 + random.Below(700);
        const int saccade = 10 + random.Below(20);
        for (int k = 1; k <= saccade; ++k)
            samples.push_back({uint32_t(x + (toX - x) * k / saccade), uint32_t(y + (toY - y) * k / saccade), 40});
        x = toX;
        y = toY;
        if (fixation % 20 == 19)
            samples.insert(samples.end(), 60, {0, 0, 0});
    }
    samples.resize(Samples);
    samples.push_back({0, 0, 0}); // ends the recording and is not kept
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const std::string file = (dir / "bench-fixations.eyd").string();
    TEyedatWriter writer = TEyedatWriter::ThreeItems(Rate);
    writer.AddSegment(LifelikeGaze());
    writer.Save(file);

    TEyedatContainer container;
    const double load = BestSeconds([&] { container.Open(file); });
    size_t found = 0;
    const double detect = BestSeconds([&] {
        found = TFixationDetector::Detect(container, TFixationDetector::DefaultDispersion,
                                          TFixationDetector::DefaultMinDuration)
                    .size();
    });
    std::printf("%d samples at %d samples/s, %zu fixations; processor ms, best of %d runs\n", container.Count(), Rate,
                found, Runs);
    std::printf("%-10s %-10s %-8s %-8s\n", "load ms", "detect ms", "ratio", "target");
    std::printf("%-10.2f %-10.2f %-8.2f < %.1f %s\n", load * 1e3, detect * 1e3, detect / load, Target,
                detect / load < Target ? "met" : "MISSED");
    if (argc <= 1)
        std::filesystem::remove(file);
    return 0;
}
