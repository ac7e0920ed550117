// Usage: bench_fixations [DIR]   writes the recording (into DIR, kept) and measures
//
// One hour at 500 samples per second (1,800,000 samples) of a lifelike gaze:
// fixations of 0.2 to 0.8 s with a few units of noise, saccades between them
// and now and then a blink. Each figure is the best of several runs, in
// processor time of this process and in wall time: opening the file into the
// container, then what each command does with the open recording with the
// default limits: finding the fixations; the data quality (fixations, invalid
// runs and the figures, and its line of the table); the events (fixations,
// invalid runs, the list and its lines, written to /dev/null). Each is printed
// beside its target, at most 1.5 times the load.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "eyedata/TDataQuality.h"
#include "eyedata/TEventCsvWriter.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TGazeEvents.h"
#include "eyedata/TInvalidRuns.h"
#include "eyedata/TQualityCsvWriter.h"
#include "tests/support/TEyedatWriter.h"

namespace {

constexpr int Rate = 500;
constexpr size_t Samples = 3600 * Rate;
constexpr int Runs = 7;
constexpr double Target = 1.5; // each command's work against load, at most

using BenchClock::TCost;

void PrintRow(const char* name, const TCost& cost, const TCost& load)
{
    const double ratio = cost.Cpu / load.Cpu;
    std::printf("%-10s %-10.2f %-10.2f %-8.2f < %.1f %s\n", name, cost.Cpu * 1e3, cost.Wall * 1e3, ratio, Target,
                ratio < Target ? "met" : "MISSED");
}

std::vector<TFixation> Fixations(const TEyedatContainer& container)
{
    return TFixationDetector::Detect(container, TFixationDetector::DefaultDispersion,
                                     TFixationDetector::DefaultMinDuration);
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
    const TCost load = BenchClock::BestCost(Runs, [&] { container.Open(file); });
    size_t found = 0;
    const TCost detect = BenchClock::BestCost(Runs, [&] { found = Fixations(container).size(); });
    std::FILE* sink = std::fopen("/dev/null", "w");
    const TCost quality = BenchClock::BestCost(Runs, [&] {
        const TDataQuality figures =
            TDataQuality::Measure(container, Fixations(container), TInvalidRuns::Find(container));
        TQualityCsvWriter(sink).Write(file, figures);
    });
    size_t events = 0;
    const TCost listing = BenchClock::BestCost(Runs, [&] {
        const std::vector<TGazeEvent> list =
            TGazeEvents::List(container, Fixations(container), TInvalidRuns::Find(container));
        TEventCsvWriter(sink).Write(list);
        events = list.size();
    });
    std::fclose(sink);
    std::printf("%d samples at %d samples/s, %zu fixations, %zu events; best of %d runs\n", container.Count(), Rate,
                found, events, Runs);
    std::printf("%-10s %-10s %-10s %-8s %-8s\n", "", "cpu ms", "wall ms", "ratio", "target");
    std::printf("%-10s %-10.2f %-10.2f\n", "load", load.Cpu * 1e3, load.Wall * 1e3);
    PrintRow("fixations", detect, load);
    PrintRow("quality", quality, load);
    PrintRow("events", listing, load);
    if (argc <= 1)
        std::filesystem::remove(file);
    return 0;
}
