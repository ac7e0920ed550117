/*
 * Keeps one recording's eye data, background video or picture and calibration together, and hands
 * read-only views of them to drawing and export. SetParameters has to come before OpenEyedata and
 * OpenBackground, since both read FParameters. Close returns everything to its defaults. The
 * fixation cache is shared state: each open and close empties it, and Fixations fills it lazily
 * when CompositionInput asks for the scan path.
 */
#include "core/TRecordingSession.h"

#include "core/TCalibrationRules.h"
#include "core/TPlaybackClock.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "video/TAviReader.h"
#include "video/TPictureFile.h"

#include <stdexcept>

// Remembers the limits the stored fixations were found with; Found stays false until the first
// detection, so an empty cache is never taken for a filled one whose limits happen to match.
struct TRecordingSession::TFixationCache
{
    bool Found = false;
    int Dispersion = 0;
    int MinDuration = 0;
    std::vector<TFixation> Fixations;
};

TRecordingSession::TRecordingSession()
    : FEyedata(std::make_unique<TEyedatContainer>()), FVideo(std::make_unique<TAviReader>()),
      FFixations(std::make_unique<TFixationCache>())
{
}

// Defined here, where TFixationCache and the forward-declared classes are complete, so the
// unique_ptrs can delete them.
TRecordingSession::~TRecordingSession() = default;

void TRecordingSession::SetParameters(const TRecordingParameters& parameters)
{
    FParameters = parameters;
    FCalibration = TCalibrationRules::WholePicture(parameters.PlayerSize);
}

void TRecordingSession::OpenEyedata()
{
    *FFixations = {};
    // The cache was emptied just above, so Fixations detects again on these samples instead of
    // returning the previous recording's list.
    FEyedata->Open(FParameters.EyedatFilename.toStdString());
    FEyedata->ScaleEyedata(FParameters.EyedatSize.width(), FParameters.EyedatSize.height(),
                           FParameters.PlayerSize.width(), FParameters.PlayerSize.height());
}

void TRecordingSession::OpenBackground(TFrameAccess access)
{
    FVideo->SetAccess(access);
    // Premultiplied pixels are the ones painting copies fastest.
    if (FParameters.BitmapChosen)
        FPicture = TPictureFile::Load(FParameters.BitmapFilename).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (FParameters.VideoChosen)
        FVideo->Open(FParameters.AVIVideoFilename);
}

void TRecordingSession::DropBackground()
{
    // Only the flags and the picture are cleared; an open video stays open, but VideoShown turns
    // false, so compositions, frame lookups and export plans ignore it.
    FParameters.VideoChosen = FParameters.BitmapChosen = false;
    FPicture = QImage();
}

void TRecordingSession::Close()
{
    FPicture = QImage();
    FEyedata->Close();
    *FFixations = {};
    FVideo->Close();
    FParameters = {};
}

QStringList TRecordingSession::Warnings() const
{
    QStringList warnings;
    if (!FEyedata->Warning().empty())
        warnings << QString::fromStdString(FEyedata->Warning());
    // Undecoded frames are reported only while the video is shown; for example, Count 2, First 5
    // and Last 9 give "2 frames of the video … (frames 5 to 9)".
    const TAviReader::TUndecoded& undecoded = FVideo->Undecoded();
    if (VideoShown() && undecoded.Count > 0) {
        const QString frames = undecoded.Count == 1 ? QStringLiteral("frame %1").arg(undecoded.First)
                                                    : QStringLiteral("frames %1 to %2").arg(undecoded.First).arg(undecoded.Last);
        warnings << QStringLiteral("%1 of the video %2 could not be decoded (%3); each shows a picture before it.")
                        .arg(undecoded.Count == 1 ? QStringLiteral("1 frame") : QStringLiteral("%1 frames").arg(undecoded.Count),
                             FParameters.AVIVideoFilename, frames);
    }
    return warnings;
}

bool TRecordingSession::VideoShown() const
{
    return FParameters.VideoChosen && FVideo->Active();
}

void TRecordingSession::SetCalibration(const TCalibration& calibration)
{
    FCalibration = calibration;
    FEyedata->ScaleEyedata(FParameters.EyedatSize.width(), FParameters.EyedatSize.height(), calibration.Width,
                           calibration.Height);
}

TCompositionInput TRecordingSession::CompositionInput(const TEnvironmentSettings& settings, bool scanPath) const
{
    TCompositionInput input;
    input.Settings = settings;
    input.Eyedata = FEyedata.get();
    input.Calibration = FCalibration;
    input.EyedatSize = FParameters.EyedatSize;
    if (scanPath)
        input.Fixations = &Fixations(settings);
    if (FParameters.BitmapChosen && !FPicture.isNull())
        input.Picture = &FPicture;
    if (VideoShown())
        input.Video = FVideo.get();
    return input;
}

// The cache lives behind a pointer, so this const method can refill it; the returned reference
// holds only until the next refill, open or close.
const std::vector<TFixation>& TRecordingSession::Fixations(const TEnvironmentSettings& settings) const
{
    TFixationCache& cache = *FFixations;
    // Example: after a detection with dispersion 30, a call with dispersion 40 detects again and
    // stores 40; a second call with 40 returns the stored list.
    if (!cache.Found || cache.Dispersion != settings.FixationDispersion ||
        cache.MinDuration != settings.FixationMinDuration) {
        cache.Fixations =
            TFixationDetector::Detect(*FEyedata, settings.FixationDispersion, settings.FixationMinDuration);
        cache.Dispersion = settings.FixationDispersion;
        cache.MinDuration = settings.FixationMinDuration;
        cache.Found = true;
    }
    return cache.Fixations;
}

int TRecordingSession::VideoFrameAt(int time, int videoOffset) const
{
    if (!VideoShown())
        return -1;
    return TPlaybackClock::VideoFrameAt(time, videoOffset, VideoRate(), FVideo->FrameCount());
}

TRationalRate TRecordingSession::VideoRate() const
{
    // Kept as the AVI header's rate over scale, a fraction, so that a rate such as 30000/1001 is
    // not rounded.
    return TRationalRate(FVideo->Rate(), FVideo->Scale());
}

void TRecordingSession::CheckRange(int rangeStart, int rangeEnd, bool named) const
{
    const int duration = FEyedata->Duration();
    // rangeStart must lie in 0..duration-1, while rangeEnd may equal duration; with a duration of
    // 5000, 0-5000 passes, while 5000-5000 and 100-5001 throw.
    if (rangeStart < 0 || rangeStart >= duration || rangeEnd > duration)
        throw std::runtime_error(QStringLiteral("The range %1-%2 ms lies outside the recording%3, which spans 0-%4 ms.")
                                     .arg(rangeStart)
                                     .arg(rangeEnd)
                                     .arg(named ? QLatin1Char(' ') + FParameters.EyedatFilename : QString())
                                     .arg(duration)
                                     .toStdString());
}

TExportPlan::TInput TRecordingSession::ExportPlan(int frameRate, bool selectedRange, int rangeStart, int rangeEnd,
                                                  int videoOffset) const
{
    TExportPlan::TInput plan;
    plan.EyeFPS = FEyedata->FPS();
    plan.Count = FEyedata->Count();
    plan.FrameRate = frameRate;
    plan.SelectedRange = selectedRange;
    plan.RangeStart = rangeStart;
    plan.RangeEnd = rangeEnd;
    plan.AviEnabled = VideoShown();
    plan.AviStart = videoOffset;
    plan.VideoRate = VideoRate();
    return plan;
}
