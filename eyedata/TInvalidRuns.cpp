#include "eyedata/TInvalidRuns.h"

#include <cstdint>

#include "eyedata/TEyedatContainer.h"

std::vector<TInvalidRun> TInvalidRuns::Find(const TEyedatContainer& container)
{
    const std::vector<TDataItem>& samples = container.EDTOrigData;
    const int count = int(samples.size());
    const double period = container.FrameRate();
    std::vector<TInvalidRun> runs;
    for (int i = 0; i < count; ++i) {
        if (samples[size_t(i)].pupil_diameter != 0)
            continue;
        const int first = i;
        while (i < count && samples[size_t(i)].pupil_diameter == 0)
            ++i;
        runs.push_back({first, i, first * period, i * period});
    }
    return runs;
}

bool TInvalidRuns::IsBlink(const TInvalidRun& run, const TEyedatContainer& container)
{
    if (run.First == 0 || size_t(run.End) >= container.EDTOrigData.size())
        return false;
    // In whole numbers, so that 3 samples at 60 Hz are exactly 50 ms.
    const int64_t thousandths = int64_t(run.Samples()) * 1000;
    return thousandths >= int64_t(MinBlinkMs) * container.FPS() && thousandths <= int64_t(MaxBlinkMs) * container.FPS();
}

std::vector<TInvalidRun> TInvalidRuns::Blinks(const std::vector<TInvalidRun>& runs, const TEyedatContainer& container)
{
    std::vector<TInvalidRun> blinks;
    for (const TInvalidRun& run : runs) {
        if (IsBlink(run, container))
            blinks.push_back(run);
    }
    return blinks;
}
