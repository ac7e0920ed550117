// A group heat map of 50 participants, each an hour of gaze at 500 samples per
// second, over one 640 x 480 picture, beside its baseline: the 50 single heat
// maps made one after another, as 50 runs of `vistrel --heatmap` would make
// them. Each side runs its job as the command line does: it opens the
// recordings, finds the fixations, weighs them or the samples, spreads,
// paints and writes a PNG file; the group spreads, paints and writes once.
// The group runs on one worker thread, then on two (-j 2). Processor time of
// this process (all its threads) and wall time, best of a few runs.
// Usage: group_heatmap_bench [PARTICIPANTS]
#include "bench/support/BenchClock.h"
#include "bench/support/HourOfGaze.h"
#include "core/TGroupHeatMapJob.h"
#include "core/THeatMapJob.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr int Runs = 2;
constexpr double Target = 1.1;
// Distinct hours written; the participants take them in turn, which costs the
// same to read as as many different files and saves writing them all.
constexpr int Recordings = 5;

void SingleMaps(const std::vector<QString>& recordings, const QTemporaryDir& dir, bool samples)
{
    const TEnvironmentSettings settings;
    for (size_t k = 0; k < recordings.size(); ++k) {
        THeatMapOptions options;
        options.Output = dir.filePath(QStringLiteral("single-%1.png").arg(k));
        options.AddRecording(recordings[k]);
        options.Samples = samples;
        THeatMapJob job(options, settings, dir.filePath(QStringLiteral("Vistrel.ini")));
        TJobReporter reporter;
        job.Run(reporter);
    }
}

void GroupMap(const std::vector<QString>& recordings, const QTemporaryDir& dir, bool samples, int threads)
{
    THeatMapOptions options;
    options.Output = dir.filePath(QStringLiteral("group.png"));
    for (const QString& recording : recordings)
        options.AddRecording(recording);
    options.Samples = samples;
    options.Jobs = threads;
    TGroupHeatMapJob job(options, TEnvironmentSettings(), dir.filePath(QStringLiteral("Vistrel.ini")));
    TJobReporter reporter;
    job.Run(reporter);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int participants = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    std::vector<QString> written;
    for (int k = 0; k < Recordings; ++k)
        written.push_back(HourOfGaze::Write(dir.filePath(QStringLiteral("hour-%1.eyd").arg(k)), 7 + unsigned(k)));
    std::vector<QString> recordings;
    for (int k = 0; k < participants; ++k)
        recordings.push_back(written[size_t(k % Recordings)]);

    std::printf("%d participants, an hour at %d samples/s each, 640x480; best of %d runs\n", participants,
                HourOfGaze::Rate, Runs);
    std::printf("%-10s %-9s %-11s %-11s %-11s %-11s %-10s %-10s %s\n", "weighing", "threads", "singles cpu",
                "singles wall", "group cpu", "group wall", "cpu ratio", "wall ratio", "target (cpu, one thread)");
    for (const bool samples : {false, true}) {
        const BenchClock::TCost singles = BenchClock::BestCost(Runs, [&] { SingleMaps(recordings, dir, samples); });
        for (const int threads : {1, 2}) {
            const BenchClock::TCost group =
                BenchClock::BestCost(Runs, [&] { GroupMap(recordings, dir, samples, threads); });
            const double ratio = group.Cpu / singles.Cpu;
            std::printf("%-10s %-9d %-11.0f %-11.0f %-11.0f %-11.0f %-10.2f %-10.2f", samples ? "samples" : "fixations",
                        threads, singles.Cpu * 1e3, singles.Wall * 1e3, group.Cpu * 1e3, group.Wall * 1e3, ratio,
                        group.Wall / singles.Wall);
            if (threads == 1)
                std::printf(" <= %.1f %s", Target, ratio <= Target ? "met" : "MISSED");
            std::printf("\n");
        }
    }
    std::printf("(times in ms)\n");
    return 0;
}
