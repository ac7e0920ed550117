// Times stepping one frame backwards against one frame forwards through an H.264
// file with long groups, as scrubbing near the current position does.
#include "video/TAviReader.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

#include "bench/support/BenchTools.h"

namespace {
using BenchTools::RunFfmpeg;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int Frames = 1500;
constexpr int Group = 250;
constexpr int Steps = 100;
constexpr int Runs = 3;
constexpr int FramesReadBefore = 300;
constexpr double TargetRatio = 2.0;

struct TStepTimes
{
    double Wall = 1e300;
    double Processor = 0;
};

double Milliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each run opens the file afresh and stands on `start` first, so no run finds
// the pictures an earlier one left behind. A reader in use has read the first
// frames before, so its cache is full and keeping a picture costs no new memory.
// The processor time counts the decoder's threads too.
TStepTimes MeanStep(const QString& path, bool inUse, int start, int direction)
{
    TStepTimes best;
    for (int run = 0; run < Runs; ++run) {
        TAviReader reader;
        reader.Open(path);
        for (int n = 0; inUse && n < FramesReadBefore; ++n)
            reader.GetFrame(n);
        reader.GetFrame(start);
        const double wall = Milliseconds(CLOCK_MONOTONIC);
        const double processor = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int step = 1; step <= Steps; ++step)
            reader.GetFrame(start + direction * step);
        const TStepTimes times{(Milliseconds(CLOCK_MONOTONIC) - wall) / Steps,
                               (Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - processor) / Steps};
        if (times.Wall < best.Wall)
            best = times;
    }
    return best;
}

void Compare(const QString& path, bool inUse, int start, const char* where)
{
    const TStepTimes forwards = MeanStep(path, inUse, start, 1);
    const TStepTimes backwards = MeanStep(path, inUse, start, -1);
    std::printf("%s reader, from frame %d (%s)\n", inUse ? "in use" : "new", start, where);
    std::printf("  %-10s %8.2f ms wall %8.2f ms processor\n", "forwards", forwards.Wall, forwards.Processor);
    std::printf("  %-10s %8.2f ms wall %8.2f ms processor\n", "backwards", backwards.Wall, backwards.Processor);
    std::printf("  ratio %.2f wall, %.2f processor (target <= %.1f)\n", backwards.Wall / forwards.Wall,
                backwards.Processor / forwards.Processor, TargetRatio);
}
} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long-groups.avi");
    const QString group = QString::number(Group);
    RunFfmpeg({"-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=25").arg(Width).arg(Height), "-frames:v",
               QString::number(Frames), "-c:v", "libx264", "-g", group, "-keyint_min", group, "-sc_threshold", "0",
               "-pix_fmt", "yuv420p", path});

    std::printf("H.264 %d x %d, %d frames in groups of %d; mean of %d steps, best of %d runs; cache %zu MB\n", Width,
                Height, Frames, Group, Steps, Runs, TAviReader().CacheLimit() >> 20);
    const int middle = Frames / 2;
    for (bool inUse : {false, true}) {
        Compare(path, inUse, middle, "a key frame");
        Compare(path, inUse, middle + Group / 2, "the middle of a group");
    }
    std::printf("peak resident memory %ld MB\n", PeakRssMegabytes());
    return 0;
}
