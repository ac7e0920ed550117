#pragma once

#include "eyedata/TRationalRate.h"

#include <QString>
#include <vector>

// The arithmetic of one export: which eye sample and which video frame each
// output frame shows, and the timing the new file declares.
class TExportPlan
{
public:
    struct TInput
    {
        int EyeFPS = 0;     // samples per second of the eye data
        int Count = 0;      // number of samples
        int FrameRate = 30; // output frames per second, 1..60
        bool SelectedRange = false;
        int RangeStart = 0; // milliseconds, used for a range export
        int RangeEnd = 0;
        bool AviEnabled = false;   // the video span takes part
        int AviStart = 0;          // milliseconds of the video's start against the eye data
        TRationalRate VideoRate;   // video frames per second, as the file declares them
    };

    struct TFrame
    {
        int Index;      // eye sample
        int VideoFrame; // -1 when the video is off
        bool operator==(const TFrame&) const = default;
    };

    explicit TExportPlan(const TInput& input);

    // The samples shown at the range's start and end (its end included), or
    // the whole recording; never past its last sample.
    int First() const { return FFirst; }
    int Last() const { return FLast; }
    // The file declares exactly the chosen frame rate: Rate / Scale = frame rate / 1.
    unsigned Scale() const { return 1; }
    unsigned Rate() const;
    double EyeStep() const;
    // Every output frame in order; empty when the span holds no sample. Output
    // frame k lies k / FrameRate s after the start of sample First. It shows
    // sample First + k x EyeStep, rounded halves to even (a step below one
    // sample repeats samples), and the video frame the player shows at that
    // moment's whole millisecond, so neither drifts from the other.
    std::vector<TFrame> Frames() const;

    // Milliseconds from the recording's start to sample `index`, as the player
    // shows it; 0 without a sample rate.
    int SampleTime(int index) const;

    // The name written: ".avi" is appended unless the typed name holds it
    // anywhere, in any case.
    static QString AviFileName(const QString& typed);
    // As AviFileName, except that a name ending in ".mp4" or ".mkv" (any case)
    // is written as typed, in that container.
    static QString OutputFileName(const QString& typed);

private:
    TFrame FrameAt(long long k) const;
    // The player's whole millisecond of output frame k.
    int64_t MomentOf(long long k) const;

    TInput FInput;
    int FFirst = 0;
    int FLast = -1;
};
