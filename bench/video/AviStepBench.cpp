// Times stepping one frame backwards against one frame forwards through 1080p
// H.264 with long groups, from frames all over a group, as a person steps
// through a scene: after playing up to the frame, and after jumping to it. A
// whole group is walked back too, and the same steps are taken as a person
// takes them: after a look at the frame jumped to, and at a person's pace.
// Usage: video_step_bench
#include "video/TAviReader.h"

#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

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
// How long a person looks at a frame they jumped to before stepping, and how
// often they press the key when stepping through a scene.
constexpr int LookMs = 2000;
constexpr int PaceMs = 100;

long PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Where the steps start and how a person takes them: at once one after the
// other, or after looking at the first frame for a while, or at a pace.
struct TWalk
{
    const char* Reached;
    bool Played;
    int Start;
    int Steps;
    int LookMs;
    int PaceMs;
};

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Each run opens the file afresh and stands on the start first, played up to or
// jumped to, so no run finds the pictures an earlier one left behind. At a pace
// only the steps themselves are timed: what a person waits for each frame.
TTimes MeanStep(const QString& path, const TWalk& walk, int direction)
{
    TTimes best{1e300, 1e300};
    for (int run = 0; run < Runs; ++run) {
        TAviReader reader;
        reader.Open(path);
        for (int n = walk.Played ? walk.Start - PlayedFrames : walk.Start; n <= walk.Start; ++n)
            reader.GetFrame(uint32_t(n));
        Pause(walk.LookMs);
        TTimes total;
        for (int step = 1; step <= walk.Steps; ++step) {
            if (step > 1)
                Pause(walk.PaceMs);
            const TTimes times = Measure([&] { reader.GetFrame(uint32_t(walk.Start + direction * step)); });
            total.Wall += times.Wall;
            total.Processor += times.Processor;
        }
        best.Wall = std::min(best.Wall, total.Wall / walk.Steps);
        best.Processor = std::min(best.Processor, total.Processor / walk.Steps);
    }
    return best;
}

void Compare(const TWalk& walk, const QString& path)
{
    const TTimes forwards = MeanStep(path, walk, 1);
    const TTimes backwards = MeanStep(path, walk, -1);
    std::printf("  %-8s %5d %+5d %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f\n", walk.Reached, walk.Start, walk.Start - Key,
                forwards.Processor, forwards.Wall, backwards.Processor, backwards.Wall,
                backwards.Processor / forwards.Processor, backwards.Wall / forwards.Wall);
    std::fflush(stdout);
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
    std::printf("%d steps from a frame played up to (%d frames played) or jumped to, one right after the other; "
                "target back / forward <= %.1f\n",
                Steps, PlayedFrames, TargetRatio);
    std::printf("  %-8s %5s %5s %9s %9s %9s %9s %7s %7s\n", "reached", "frame", "key", "fwd cpu", "wall", "back cpu",
                "wall", "cpu x", "wall x");
    for (bool played : {true, false})
        for (int offset : {0, Group / 4, Group / 2, 3 * Group / 4, Group - 1})
            Compare({played ? "played" : "jumped", played, Key + offset, Steps, 0, 0}, path);
    std::printf("a whole group, %d steps from its last frame, played up to, one right after the other\n", Group);
    Compare({"played", true, Key + Group - 1, Group, 0, 0}, path);
    std::printf("as a person steps: after looking %d ms at a key jumped to; a whole group back at %d ms a step\n",
                LookMs, PaceMs);
    Compare({"looked", false, Key, Steps, LookMs, 0}, path);
    Compare({"paced", true, Key + Group - 1, Group, 0, PaceMs}, path);
    std::printf("peak resident memory %ld MB\n", PeakRssMegabytes());
    return 0;
}
