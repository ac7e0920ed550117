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

// The bounding box of some samples.
struct TBox
{
    int MinX, MaxX, MinY, MaxY;

    TBox With(const TDataItem& s) const
    {
        return {std::min(MinX, int(s.horz_eye_pos)), std::max(MaxX, int(s.horz_eye_pos)),
                std::min(MinY, int(s.vert_eye_pos)), std::max(MaxY, int(s.vert_eye_pos))};
    }
    int Dispersion() const { return MaxX - MinX + MaxY - MinY; }
};

// The bounding box of the samples first .. end - 1 of the search, which slides
// forward while the samples in it fall short of the minimum.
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
        return FMinX.Empty() || Box().With(s).Dispersion() <= FDispersion;
    }
    TBox Box() const { return {FMinX.Front(), FMaxX.Front(), FMinY.Front(), FMaxY.Front()}; }
    // Starts again with the samples first .. end - 1.
    void Fill(int first, int end)
    {
        Clear();
        for (int index = first; index < end; ++index)
            Push(index);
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

// Samples first .. End - 1 and their box.
struct TRun
{
    int End;
    TBox Box;
};

// Takes samples in from `run.End` on, up to `limit`, while they are valid and
// keep the box within the limit. Samples only join here, so the box is four
// numbers, kept in registers.
TRun Grow(const TDataItem* samples, TRun run, int limit, int dispersion)
{
    TBox box = run.Box;
    int end = run.End;
    for (; end < limit; ++end) {
        const TBox grown = box.With(samples[end]);
        if (samples[end].pupil_diameter == 0 || grown.Dispersion() > dispersion)
            break;
        box = grown;
    }
    return {end, box};
}

// One pass over the samples: a search starts at sample First and takes samples
// in up to End - 1; it becomes a fixation once it holds the minimum, and
// otherwise moves its start on by one sample.
class TSearch
{
public:
    TSearch(const TEyedatContainer& container, int dispersion, int minDurationMs)
        : FSamples(container.EDTOrigData), FCount(int(FSamples.size())), FRate(container.Rate()),
          FDispersion(dispersion),
          // Whole samples, so that n samples of n × period ms meet a minimum of exactly that.
          FMinSamples(int((int64_t(minDurationMs) * container.FPS() + 999) / 1000)), FWindow(FSamples, dispersion)
    {
    }

    std::vector<TFixation> Run()
    {
        while (FFirst < FCount) {
            if (FFirst == FEnd)
                StartAfresh();
            else
                Slide();
        }
        return std::move(FFixations);
    }

private:
    // A fresh search only grows until it meets the minimum or fails, so its box
    // needs no queues; only a search that must slide fills them.
    void StartAfresh()
    {
        const TDataItem& s = FSamples[size_t(FFirst)];
        const TRun start{FFirst + 1, {s.horz_eye_pos, s.horz_eye_pos, s.vert_eye_pos, s.vert_eye_pos}};
        const TRun run = s.pupil_diameter == 0 ? start : Grow(FSamples.data(), start, MinEnd(), FDispersion);
        FEnd = run.End;
        if (s.pupil_diameter != 0 && FEnd - FFirst >= FMinSamples)
            Found(run);
        else
            FWindow.Fill(++FFirst, FEnd);
    }

    void Slide()
    {
        while (FEnd < MinEnd() && FWindow.Admits(FEnd))
            FWindow.Push(FEnd++);
        if (FEnd - FFirst >= FMinSamples) {
            Found({FEnd, FWindow.Box()});
            FWindow.Clear();
        } else {
            FWindow.DropBefore(++FFirst);
        }
    }

    // Where the search meets the minimum, or the end of the samples.
    int MinEnd() const { return int(std::min(int64_t(FFirst) + FMinSamples, int64_t(FCount))); }

    // Extends the fixation as far as it stays within the limit; the next search starts after it.
    void Found(const TRun& run)
    {
        FEnd = Grow(FSamples.data(), run, FCount, FDispersion).End;
        FFixations.push_back(MakeFixation(FFirst, FEnd - 1));
        FFirst = FEnd;
    }

    TFixation MakeFixation(int first, int last) const
    {
        int64_t sumX = 0;
        int64_t sumY = 0;
        for (int i = first; i <= last; ++i) {
            sumX += FSamples[size_t(i)].horz_eye_pos;
            sumY += FSamples[size_t(i)].vert_eye_pos;
        }
        TFixation f;
        f.Number = int(FFixations.size()) + 1;
        f.First = first;
        f.Last = last;
        f.Samples = last - first + 1;
        f.StartMs = FRate.StartMs(first);
        f.EndMs = FRate.StartMs(last + 1);
        f.DurationMs = f.EndMs - f.StartMs;
        f.X = double(sumX) / f.Samples;
        f.Y = double(sumY) / f.Samples;
        return f;
    }

    const std::vector<TDataItem>& FSamples;
    const int FCount;
    const TRationalRate FRate;
    const int FDispersion;
    const int FMinSamples;
    TSearchWindow FWindow;
    int FFirst = 0;
    int FEnd = 0;
    std::vector<TFixation> FFixations;
};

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
    return TSearch(container, dispersion, minDurationMs).Run();
}
