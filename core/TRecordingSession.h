#pragma once

#include "core/TCalibration.h"
#include "core/TCompositionInput.h"
#include "core/TExportPlan.h"
#include "core/TRecordingParameters.h"
#include "video/TFrameAccess.h"

#include <QImage>
#include <QStringList>
#include <memory>

class TAviReader;
class TEyedatContainer;
struct TFixation;

// One open recording: its samples, its background video or picture, the sizes
// and files it was opened with, and the calibration. The window and the command
// line open recordings through it;
// failures throw std::runtime_error with the message for "Error: %s".
class TRecordingSession
{
public:
    TRecordingSession();
    ~TRecordingSession();

    // The files and sizes of the recording to open; the calibration covers the
    // whole player picture again.
    void SetParameters(const TRecordingParameters& parameters);
    // Reads the samples and scales them from the eye data's size to the player size.
    void OpenEyedata();
    // Opens the chosen background, kept ready for drawing, its video for frames
    // asked for as `access` says; nothing when none is chosen.
    void OpenBackground(TFrameAccess access = TFrameAccess::Random);
    // Goes on without a background, as if none had been chosen.
    void DropBackground();
    void Close();

    const TRecordingParameters& Parameters() const { return FParameters; }
    const TEyedatContainer& Eyedata() const { return *FEyedata; }
    const TAviReader& Video() const { return *FVideo; }
    // The chosen video, open.
    bool VideoShown() const;
    // What was read only in part, a line each: a recording whose data ends
    // before its file does, and the video frames asked for so far that could
    // not be decoded.
    QStringList Warnings() const;

    const TCalibration& Calibration() const { return FCalibration; }
    // Scales the samples from the eye data's size into the calibration.
    void SetCalibration(const TCalibration& calibration);
    // What a composition of this recording draws with `settings`, with the scan
    // path when `scanPath`.
    TCompositionInput CompositionInput(const TEnvironmentSettings& settings, bool scanPath = false) const;
    // The fixations of the samples as read under the settings' limits, found
    // again only after an open or when the limits change.
    const std::vector<TFixation>& Fixations(const TEnvironmentSettings& settings) const;
    // The video frame (-1 without video) shown at `time` of the eye data, for a
    // video starting `videoOffset` milliseconds into it.
    int VideoFrameAt(int time, int videoOffset) const;
    // The open video's frames per second, exactly as its header declares them.
    TRationalRate VideoRate() const;
    // Refuses a range rangeStart..rangeEnd (ms) that does not lie within the
    // eye data, naming its length (and, when `named`, the recording): no job
    // writes what was never recorded.
    void CheckRange(int rangeStart, int rangeEnd, bool named = false) const;
    // An export of this recording at `frameRate`, over rangeStart..rangeEnd (ms)
    // when `selectedRange`, with the video starting `videoOffset` ms into the eye data.
    TExportPlan::TInput ExportPlan(int frameRate, bool selectedRange, int rangeStart, int rangeEnd,
                                   int videoOffset = 0) const;

private:
    TRecordingParameters FParameters;
    std::unique_ptr<TEyedatContainer> FEyedata;
    std::unique_ptr<TAviReader> FVideo;
    QImage FPicture;
    TCalibration FCalibration;
    // Found on demand; a composition asks for them every tick.
    struct TFixationCache;
    std::unique_ptr<TFixationCache> FFixations;
};
