#pragma once
// The cost of some work in this process, in processor time (all its threads)
// and wall time, each the least of a few runs: other work on a shared machine
// only adds to them. Plain C++, for benchmarks with or without Qt.
#include <algorithm>
#include <chrono>
#include <ctime>

namespace BenchClock {

struct TCost
{
    double Cpu = 1e300; // seconds
    double Wall = 1e300;
};

inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename TWork> TCost BestCost(int runs, TWork work)
{
    TCost best;
    for (int run = 0; run < runs; ++run) {
        const double cpu = CpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        work();
        best.Cpu = std::min(best.Cpu, CpuSeconds() - cpu);
        best.Wall = std::min(best.Wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    }
    return best;
}

} // namespace BenchClock
