/*
 * Turns a TRequest into an export. The session opens the recording's eye data and background and
 * yields the composition input, and the engine's three drawing hooks are bound to this job's
 * composer and that input before the engine runs. EngineRequest builds the engine's request for
 * both the run and the earlier Check, so the two see the same range, inputs and plan.
 */
#include "core/TExportJob.h"

#include "core/TPlaybackController.h"

TExportJob::TExportJob(const TRequest& request) : FRequest(request) {}

void TExportJob::Run(TJobReporter& reporter)
{
    FSession.SetParameters(FRequest.Recording);
    FSession.OpenEyedata();
    FSession.OpenBackground(TFrameAccess::OneWay);
    if (FRequest.Calibration)
        FSession.SetCalibration(*FRequest.Calibration);
    TCompositionInput input = FSession.CompositionInput(FRequest.Settings, FRequest.ScanPath);
    // An empty area set leaves input.Aois as the session gave it.
    if (FRequest.Aois.Count() > 0)
        input.Aois = &FRequest.Aois;
    SetCompression(FAviWriter, FRequest);
    TExportEngine engine;
    // The hooks hold input by reference; it lives in this call, which outlasts engine.Run.
    engine.Compose = [this, &input](QImage& picture, int index, int videoFrame) {
        TExportEngine::ComposeFrame(FComposer, picture, index, videoFrame, input);
    };
    engine.VideoPicture = [&input, size = FRequest.Recording.PlayerSize](int videoFrame) {
        return TFrameComposer::VideoPicture(videoFrame, size, input);
    };
    engine.ComposeOver = [this, &input](QImage& overlay, int index) {
        TExportEngine::ComposeGaze(FComposer, overlay, index, input);
    };
    FResult = engine.Run(FAviWriter, EngineRequest(FRequest, FSession), reporter);
    // The result's warnings are replaced by those the session gathered while drawing.
    FResult.Warnings = FSession.Warnings();
}

TExportJob::TRequest TExportJob::RequestFor(const TRecordingSession& session, const TPlaybackController& playback)
{
    TRequest request;
    request.Recording = session.Parameters();
    request.Calibration = session.Calibration();
    request.VideoOffset = playback.VideoOffset();
    request.RangeStart = playback.RangeStart();
    request.RangeEnd = playback.RangeEnd();
    return request;
}

void TExportJob::Check(const TRequest& request, const TRecordingSession& session)
{
    TAviWriter writer;
    // A throwaway writer with the same compression lets the container check see what the run would
    // use.
    SetCompression(writer, request);
    TExportEngine::Check(EngineRequest(request, session), writer);
}

// A selected range is checked against the session first, so a bad range is refused before any plan
// is built.
TExportEngine::TRequest TExportJob::EngineRequest(const TRequest& request, const TRecordingSession& session)
{
    // Both the check before a run and the run itself come here.
    if (request.SelectedRange)
        session.CheckRange(request.RangeStart, request.RangeEnd);
    TExportEngine::TRequest engine;
    engine.FileName = request.FileName;
    engine.PlayerSize = request.Recording.PlayerSize;
    engine.Quality = request.Quality;
    // The recording's own files and the other inputs together are the names the output may not
    // take.
    engine.Inputs = session.Parameters().Files() + request.OtherInputs;
    engine.Timecode = request.Timecode;
    engine.KeepWhenStopped = request.KeepWhenStopped;
    engine.Plan = session.ExportPlan(request.Settings.FrameRate, request.SelectedRange, request.RangeStart,
                                     request.RangeEnd, request.VideoOffset);
    return engine;
}

void TExportJob::SetCompression(TAviWriter& writer, const TRequest& request)
{
    writer.SetCompression(request.Codec, request.Recording.PlayerSize.width(), request.Recording.PlayerSize.height());
}
