#pragma once

#include "core/TAoiSet.h"
#include "core/TCalibration.h"
#include "core/TEnvironmentSettings.h"
#include "core/TExportEngine.h"
#include "core/TFrameComposer.h"
#include "core/TJob.h"
#include "core/TRecordingParameters.h"
#include "core/TRecordingSession.h"
#include "video/TAviWriter.h"

#include <optional>

class TPlaybackController;

// One export as a job: opens the recording and its background as the Open
// command does, in a session of its own, and writes them through the export
// engine with the composition of Save As. It keeps copies of everything it was
// asked with, so it can run on a thread of its own while the recording it was
// taken from goes on playing.
class TExportJob : public TJob
{
public:
    // The recording as it is to be drawn, and the file to write.
    struct TRequest
    {
        TRecordingParameters Recording;
        std::optional<TCalibration> Calibration; // none: the whole player picture
        int VideoOffset = 0;                     // milliseconds of the video's start against the eye data
        bool SelectedRange = false;
        int RangeStart = 0; // milliseconds
        int RangeEnd = 0;
        TEnvironmentSettings Settings; // the drawing, and the frame rate of the file
        bool ScanPath = false;
        TAoiSet Aois;     // drawn over the trail; none: none drawn
        QString FileName; // as typed
        // Files read besides the recording's, which the export must not
        // write over either: the settings file, a batch list.
        QStringList OtherInputs;
        TFourCC Codec;    // empty: no compression
        int Quality = 8000;
        bool Timecode = false;
        bool KeepWhenStopped = true;
    };

    explicit TExportJob(const TRequest& request);

    void Run(TJobReporter& reporter) override;
    const TExportEngine::TResult& Result() const { return FResult; }

    // The recording as `session` holds it and `playback` shows it: its files,
    // sizes, calibration, video offset and range.
    static TRequest RequestFor(const TRecordingSession& session, const TPlaybackController& playback);
    // Refuses at once, before anything is read or written, what Run would
    // refuse of the recording `session` holds open for `request`.
    static void Check(const TRequest& request, const TRecordingSession& session);

private:
    static TExportEngine::TRequest EngineRequest(const TRequest& request, const TRecordingSession& session);
    static void SetCompression(TAviWriter& writer, const TRequest& request);

    TRequest FRequest;
    TRecordingSession FSession;
    TAviWriter FAviWriter;
    TFrameComposer FComposer;
    TExportEngine::TResult FResult;
};
