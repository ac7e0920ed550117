// Times stepping one frame backwards against one frame forwards through 1080p
// H.264 with long groups, from frames all over a group, as a person steps
// through a scene: after playing up to the frame, and after jumping to it. A
// last row walks back over a whole group.
// Usage: video_step_bench
#include "video/TAviReader.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "bench/support/BenchTools.h"

namespace {
using BenchTools::Measure;
using BenchTools::TTimes;

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Frames = 1500;
constexpr int Group = 250;
constexpr int Key = 750;
// A second of video, as far as a person steps frame by frame.
constexpr int Steps = 25;
constexpr int Runs = 3;
// Playback before the frame, as a person plays up to where they stop.
constexpr int PlayedFrames = 100;
constexpr double TargetRatio = 1.0;

long PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each run opens the file afresh and stands on `start` first, played up to or
// jumped to, so no run finds the pictures an earlier one left behind.
TTimes MeanStep(const QString& path, bool played, int start, int direction, int steps)
{
    TTimes best{1e300, 1e300};
    for (int run = 0; run < Runs; ++run) {
        TAviReader reader;
        reader.Open(path);
        for (int n = played ? start - PlayedFrames : start; n <= start; ++n)
            reader.GetFrame(uint32_t(n));
        const TTimes times = Measure([&] {
            for (int step = 1; step <= steps; ++step)
                reader.GetFrame(uint32_t(start + direction * step));
        });
        best.Wall = std::min(best.Wall, times.Wall / steps);
        best.Processor = std::min(best.Processor, times.Processor / steps);
    }
    return best;
}

void Row(const char* how, int start, const TTimes& forwards, const TTimes& backwards)
{
    std::printf("  %-8s %5d %+5d %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f\n", how, start, start - Key, forwards.Processor,
                forwards.Wall, backwards.Processor, backwards.Wall, backwards.Processor / forwards.Processor,
                backwards.Wall / forwards.Wall);
}

void Compare(const QString& path, bool played, int start, int steps)
{
    Row(played ? "played" : "jumped", start, MeanStep(path, played, start, 1, steps),
        MeanStep(path, played, start, -1, steps));
}
} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long-groups.avi");
    const QString group = QString::number(Group);
    BenchTools::RunFfmpeg({"-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=25").arg(Width).arg(Height),
                           "-frames:v", QString::number(Frames), "-c:v", "libx264", "-g", group, "-keyint_min", group,
                           "-sc_threshold", "0", "-pix_fmt", "yuv420p", path});

    std::printf("H.264 %d x %d, %d frames in groups of %d (a key at %d); mean ms a step, best of %d runs\n", Width,
                Height, Frames, Group, Key, Runs);
    std::printf("%d steps from a frame played up to (%d frames played) or jumped to; target back / forward <= %.1f\n",
                Steps, PlayedFrames, TargetRatio);
    std::printf("  %-8s %5s %5s %9s %9s %9s %9s %7s %7s\n", "reached", "frame", "key", "fwd cpu", "wall", "back cpu",
                "wall", "cpu x", "wall x");
    for (bool played : {true, false})
        for (int offset : {0, Group / 4, Group / 2, 3 * Group / 4, Group - 1})
            Compare(path, played, Key + offset, Steps);
    std::printf("a whole group, %d steps from its last frame, played up to\n", Group);
    Compare(path, true, Key + Group - 1, Group);
    std::printf("peak resident memory %ld MB\n", PeakRssMegabytes());
    return 0;
}
