#include "eyedata/TFixationDetector.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "eyedata/TEyedatContainer.h"

namespace {

// The extreme value of a window that slides forward: the values kept run
// monotonically from the front, so the front is the extreme, and every sample
// enters and leaves once.
template <typename TBeats> class TSlidingExtreme
{
public:
    void Clear()
    {
        FEntries.clear();
        FHead = 0;
    }
    bool Empty() const { return FHead == FEntries.size(); }
    int Front() const { return FEntries[FHead].Value; }
    void Push(int index, int value)
    {
        while (!Empty() && !TBeats()(FEntries.back().Value, value))
            FEntries.pop_back();
        FEntries.push_back({index, value});
    }
    void DropBefore(int first)
    {
        while (!Empty() && FEntries[FHead].Index < first)
            ++FHead;
        // The dropped front is given back now and then, so a long search between
        // fixations keeps no more than it needs.
        if (FHead >= 4096 && FHead * 2 >= FEntries.size()) {
            FEntries.erase(FEntries.begin(), FEntries.begin() + std::ptrdiff_t(FHead));
            FHead = 0;
        }
    }

private:
    struct TEntry
    {
        int Index;
        int Value;
    };
    std::vector<TEntry> FEntries;
    size_t FHead = 0;
};

// The bounding box of the samples first .. end - 1 of the search.
class TSearchWindow
{
public:
    TSearchWindow(const std::vector<TDataItem>& samples, int dispersion) : FSamples(samples), FDispersion(dispersion) {}

    void Clear()
    {
        FMinX.Clear();
        FMaxX.Clear();
        FMinY.Clear();
        FMaxY.Clear();
    }
    // Whether sample `index` is valid and keeps the box within the limit.
    bool Admits(int index) const
    {
        const TDataItem& s = FSamples[size_t(index)];
        if (s.pupil_diameter == 0)
            return false;
        if (FMinX.Empty())
            return true;
        const int width = std::max(FMaxX.Front(), int(s.horz_eye_pos)) - std::min(FMinX.Front(), int(s.horz_eye_pos));
        const int height = std::max(FMaxY.Front(), int(s.vert_eye_pos)) - std::min(FMinY.Front(), int(s.vert_eye_pos));
        return width + height <= FDispersion;
    }
    void Push(int index)
    {
        const TDataItem& s = FSamples[size_t(index)];
        FMinX.Push(index, s.horz_eye_pos);
        FMaxX.Push(index, s.horz_eye_pos);
        FMinY.Push(index, s.vert_eye_pos);
        FMaxY.Push(index, s.vert_eye_pos);
    }
    void DropBefore(int first)
    {
        FMinX.DropBefore(first);
        FMaxX.DropBefore(first);
        FMinY.DropBefore(first);
        FMaxY.DropBefore(first);
    }

private:
    const std::vector<TDataItem>& FSamples;
    int FDispersion;
    TSlidingExtreme<std::less<int>> FMinX, FMinY;
    TSlidingExtreme<std::greater<int>> FMaxX, FMaxY;
};

TFixation MakeFixation(const std::vector<TDataItem>& samples, int first, int last, double period, int number)
{
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int i = first; i <= last; ++i) {
        sumX += samples[size_t(i)].horz_eye_pos;
        sumY += samples[size_t(i)].vert_eye_pos;
    }
    TFixation f;
    f.Number = number;
    f.First = first;
    f.Last = last;
    f.Samples = last - first + 1;
    f.StartMs = first * period;
    f.EndMs = (last + 1) * period;
    f.DurationMs = f.EndMs - f.StartMs;
    f.X = double(sumX) / f.Samples;
    f.Y = double(sumY) / f.Samples;
    return f;
}

} // namespace

void TFixationDetector::CheckLimits(int dispersion, int minDurationMs)
{
    if (dispersion < MinDispersion || dispersion > MaxDispersion)
        throw std::runtime_error("The dispersion must lie between " + std::to_string(MinDispersion) + " and " +
                                 std::to_string(MaxDispersion) + " units.");
    if (minDurationMs < MinMinDuration || minDurationMs > MaxMinDuration)
        throw std::runtime_error("The minimum duration must lie between " + std::to_string(MinMinDuration) + " and " +
                                 std::to_string(MaxMinDuration) + " ms.");
}

std::vector<TFixation> TFixationDetector::Detect(const TEyedatContainer& container, int dispersion, int minDurationMs)
{
    CheckLimits(dispersion, minDurationMs);
    const std::vector<TDataItem>& samples = container.EDTOrigData;
    const int count = int(samples.size());
    // Whole samples, so that n samples of n × period ms meet a minimum of exactly that.
    const int64_t minSamples = (int64_t(minDurationMs) * container.FPS() + 999) / 1000;

    std::vector<TFixation> fixations;
    TSearchWindow window(samples, dispersion);
    int first = 0; // the window holds the samples first .. end - 1
    int end = 0;
    while (first < count) {
        if (first == end) {
            window.Clear();
            if (samples[size_t(first)].pupil_diameter == 0) {
                first = ++end;
                continue;
            }
        }
        while (end < count && window.Admits(end))
            window.Push(end++);
        if (end - first >= minSamples) {
            fixations.push_back(
                MakeFixation(samples, first, end - 1, container.FrameRate(), int(fixations.size()) + 1));
            first = end;
        } else {
            window.DropBefore(++first);
        }
    }
    return fixations;
}
