#pragma once

#include <QString>
#include <vector>

// The arithmetic of one export: which eye sample and which video frame each
// output frame shows, and the timing the new file declares.
class TExportPlan
{
public:
    struct TInput
    {
        int EyeFPS = 0;      // samples per second of the eye data
        int Count = 0;       // number of samples
        int FrameRate = 30;  // output frames per second, 1..60
        bool SelectedRange = false;
        int RangeStart = 0;  // milliseconds, used for a range export
        int RangeEnd = 0;
        bool AviEnabled = false; // the video span takes part
        int AviStart = 0;        // milliseconds of the video's start against the eye data
        double VideoFrameRate = 0; // milliseconds per video frame
        int VideoFPS = 0;          // whole video frames per second
    };

    struct TFrame
    {
        int Index;      // eye sample; may lie past the data for a range beyond it
        int VideoFrame; // -1 when the video is off
        bool operator==(const TFrame&) const = default;
    };

    static constexpr unsigned Rate = 1000;

    explicit TExportPlan(const TInput& input);

    int First() const { return FFirst; }
    int Last() const { return FLast; }
    // Frames last 1000 / frame rate milliseconds, rounded.
    unsigned Scale() const;
    double EyeStep() const;
    double VideoStep() const;
    int FirstVideoFrame() const;
    // Every output frame in order; empty when the span holds no sample.
    std::vector<TFrame> Frames() const;

    // The name written: ".avi" is appended unless the typed name holds it
    // anywhere, in any case.
    static QString AviFileName(const QString& typed);

private:
    TInput FInput;
    int FFirst = 0;
    int FLast = -1;
};
