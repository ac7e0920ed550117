#pragma once

#include "core/TExportPlan.h"
#include "video/TAvPointers.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class TAviWriter;
class TFrameComposer;
class TJobReporter;
struct TCompositionInput;

// Writes the composed playback as a new video file: one composition per output
// frame, in a picture of its own, handed to the writer. Failures are thrown as
// std::runtime_error carrying the message for the "Error: %s" box.
class TExportEngine
{
public:
    struct TRequest
    {
        QString FileName; // as typed; see TExportPlan::OutputFileName
        TExportPlan::TInput Plan;
        QSize PlayerSize;
        int Quality = 8000;    // 0..10000
        QStringList Inputs;    // the files being read, which the output must not be (see TOutputPolicy)
        bool Timecode = false; // each frame shows its sample's time and number
        // A stopped export finishes its file with the frames written so far;
        // without, it leaves the earlier file of that name, or none.
        bool KeepWhenStopped = true;
    };

    struct TResult
    {
        QString FileName; // the file written
        int FramesWritten = 0;
        bool Cancelled = false;
        QStringList Warnings; // what the frames were drawn from only in part
    };

    // Composes sample `index` over video frame `videoFrame` (-1: none) into `picture`.
    std::function<void(QImage& picture, int index, int videoFrame)> Compose;
    // Where both are set and the writer's encoder takes the decoded picture of
    // a frame as it is, the frame is that picture with what ComposeOver draws
    // over a transparent picture laid over it, which spares turning every
    // pixel into 32 bits and back. VideoPicture gives null for a frame that
    // Compose draws otherwise than as the whole picture.
    std::function<TAvFramePtr(int videoFrame)> VideoPicture;
    std::function<void(QImage& overlay, int index)> ComposeOver;

    // Refuses, before anything is written, what Run would refuse; returns the
    // name that would be written.
    static QString Check(const TRequest& request, const TAviWriter& writer);

    // Writes the file with the writer's compressor, reporting the frames
    // written before each frame and stopping once the reporter says so. The
    // writer is closed on every path; a failed composition keeps the frames
    // written so far in a finished file, a failed write keeps an earlier file
    // of that name instead.
    TResult Run(TAviWriter& writer, const TRequest& request, const TJobReporter& reporter);

    bool Running() const { return FRunning; }

    // One exported frame as Save As composes it: the background, then the gaze
    // without the pupil disc.
    static void ComposeFrame(TFrameComposer& composer, QImage& picture, int index, int videoFrame,
                             const TCompositionInput& input);
    // What ComposeFrame draws over the background.
    static void ComposeGaze(TFrameComposer& composer, QImage& picture, int index, const TCompositionInput& input);

private:
    void WriteFrames(TAviWriter& writer, const TExportPlan& plan, const TRequest& request, const TJobReporter& reporter,
                     TResult& result);
    void DrawFrame(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame, const TRequest& request);
    static void Stamp(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                      const TRequest& request);
    bool AddOverVideo(TAviWriter& writer, QImage& overlay, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                      const TRequest& request, int number);

    bool FRunning = false;
};
