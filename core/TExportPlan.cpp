#include "core/TExportPlan.h"

#include "video/TVideoContainer.h"

#include <algorithm>
#include <cmath>

namespace {

int Rounded(double value)
{
    return static_cast<int>(std::lrint(value));
}

} // namespace

TExportPlan::TExportPlan(const TInput& input) : FInput(input)
{
    if (input.SelectedRange) {
        const TRationalRate eyeRate(input.EyeFPS);
        FFirst = eyeRate.IndexAt(input.RangeStart);
        FLast = std::min(eyeRate.IndexAt(input.RangeEnd), input.Count - 1);
    } else {
        FFirst = 0;
        FLast = input.Count - 1;
    }
}

unsigned TExportPlan::Rate() const
{
    return static_cast<unsigned>(FInput.FrameRate);
}

double TExportPlan::EyeStep() const
{
    return double(FInput.EyeFPS) / FInput.FrameRate;
}

int64_t TExportPlan::MomentOf(long long k) const
{
    // First / EyeFPS + k / FrameRate seconds, over the common denominator.
    const int64_t eyeFPS = std::max(FInput.EyeFPS, 1);
    const int64_t first = FInput.EyeFPS > 0 ? FFirst : 0;
    const __int128 numerator = (__int128(first) * FInput.FrameRate + __int128(k) * eyeFPS) * 1000;
    const __int128 denominator = __int128(eyeFPS) * FInput.FrameRate;
    return int64_t(numerator / denominator + (numerator % denominator > 0 ? 1 : 0));
}

// The eye position comes from k alone: k x fps is exact and the one division is
// correctly rounded, so a position that is a whole or half number in exact
// arithmetic is exactly that, and no error builds up over a long export.
TExportPlan::TFrame TExportPlan::FrameAt(long long k) const
{
    const int index = Rounded(FFirst + double(k) * FInput.EyeFPS / FInput.FrameRate);
    if (!FInput.AviEnabled)
        return {index, -1};
    return {index, FInput.VideoRate.IndexAt(MomentOf(k) - FInput.AviStart)};
}

std::vector<TExportPlan::TFrame> TExportPlan::Frames() const
{
    std::vector<TFrame> frames;
    for (long long k = 0;; ++k) {
        const TFrame frame = FrameAt(k);
        if (frame.Index > FLast)
            break;
        frames.push_back(frame);
        if (FInput.EyeFPS <= 0) // no step: the sequence would never end
            break;
    }
    return frames;
}

int TExportPlan::SampleTime(int index) const
{
    return int(TRationalRate(FInput.EyeFPS).StartTime(index));
}

QString TExportPlan::OutputFileName(const QString& typed)
{
    return TVideoContainer::NamesOwnContainer(typed) ? typed : AviFileName(typed);
}

QString TExportPlan::AviFileName(const QString& typed)
{
    if (typed.contains(QLatin1String(".avi"), Qt::CaseInsensitive))
        return typed;
    return typed + QLatin1String(".avi");
}
