#include "core/TExportPlan.h"

#include "video/TVideoContainer.h"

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
        FFirst = Rounded(input.RangeStart / 1000.0 * input.EyeFPS);
        FLast = Rounded(input.RangeEnd / 1000.0 * input.EyeFPS);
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

double TExportPlan::VideoStep() const
{
    return double(FInput.VideoFPS) / FInput.FrameRate;
}

int TExportPlan::FirstVideoFrame() const
{
    if (!FInput.AviEnabled)
        return -1;
    const int start = FInput.SelectedRange ? FInput.RangeStart : 0;
    return static_cast<int>((start - FInput.AviStart) / FInput.VideoFrameRate);
}

// Both positions come from k alone: k x fps is exact and the one division is
// correctly rounded, so a position that is a whole or half number in exact
// arithmetic is exactly that, and no error builds up over a long export.
TExportPlan::TFrame TExportPlan::FrameAt(long long k) const
{
    const double eyePosition = FFirst + double(k) * FInput.EyeFPS / FInput.FrameRate;
    if (!FInput.AviEnabled)
        return {Rounded(eyePosition), -1};
    const double videoPosition = FirstVideoFrame() + double(k) * FInput.VideoFPS / FInput.FrameRate;
    return {Rounded(eyePosition), static_cast<int>(videoPosition)};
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
    if (FInput.EyeFPS <= 0)
        return 0;
    return Rounded(index * 1000.0 / FInput.EyeFPS);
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
