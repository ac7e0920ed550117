#pragma once
// What the benchmarks share: timing on a noisy shared machine, and the ffmpeg
// command line as the baseline they are compared with.
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <stdexcept>

namespace BenchTools {

// The best of a few runs, in milliseconds: the machine is shared.
inline double BestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Wall and processor time of work done in this process, in milliseconds; the
// processor time counts every thread of the process, the decoders' included.
struct TTimes
{
    double Wall = 0;
    double Processor = 0;
};

inline double ClockMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline TTimes Measure(const std::function<void()>& work)
{
    const double wall = ClockMilliseconds(CLOCK_MONOTONIC);
    const double processor = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    return {ClockMilliseconds(CLOCK_MONOTONIC) - wall, ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processor};
}

// The least wall and the least processor time of a few runs: other work on the
// machine only adds to either.
inline TTimes BestTimes(int runs, const std::function<void()>& work)
{
    TTimes best{1e300, 1e300};
    for (int run = 0; run < runs; ++run) {
        const TTimes times = Measure(work);
        best.Wall = std::min(best.Wall, times.Wall);
        best.Processor = std::min(best.Processor, times.Processor);
    }
    return best;
}

inline void RunFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-v", "error", "-y"} + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + process.readAllStandardError().toStdString());
}

// What a whole process cost: its wall time, the processor time of all its
// threads (user and system, as the kernel counts them at its end) and its peak
// resident memory.
struct TProcessCost
{
    double WallSeconds = 0;
    double CpuSeconds = 0;
    double PeakMegabytes = 0;
};

// Runs `program` to its end under GNU time, which counts for the program alone:
// a child of the benchmark itself would carry the benchmark's own memory as its peak.
inline TProcessCost RunProcess(const QString& program, const QStringList& arguments)
{
    QTemporaryFile counts;
    if (!counts.open())
        throw std::runtime_error("cannot create a file for the counts");
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start("/usr/bin/time", QStringList{"-f", "%e %U %S %M", "-o", counts.fileName(), program} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + process.readAllStandardError().toStdString());
    const QStringList fields = QString::fromLatin1(counts.readAll()).simplified().split(' ');
    if (fields.size() != 4)
        throw std::runtime_error("cannot read the counts of " + program.toStdString());
    return {fields[0].toDouble(), fields[1].toDouble() + fields[2].toDouble(), fields[3].toDouble() / 1024};
}

// The least time of a few runs, which other work on the machine only adds to,
// and the largest peak memory.
constexpr TProcessCost NoCostYet{1e300, 1e300, 0};

inline void KeepBest(TProcessCost& best, const TProcessCost& cost)
{
    best.WallSeconds = std::min(best.WallSeconds, cost.WallSeconds);
    best.CpuSeconds = std::min(best.CpuSeconds, cost.CpuSeconds);
    best.PeakMegabytes = std::max(best.PeakMegabytes, cost.PeakMegabytes);
}

inline TProcessCost BestCost(int runs, const std::function<TProcessCost()>& run)
{
    TProcessCost best = NoCostYet;
    for (int n = 0; n < runs; ++n)
        KeepBest(best, run());
    return best;
}

inline TProcessCost BestProcessCost(int runs, const QString& program, const QStringList& arguments)
{
    return BestCost(runs, [&] { return RunProcess(program, arguments); });
}

} // namespace BenchTools
