#pragma once

#include "core/TExportPlan.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class TAviWriter;
class TFrameComposer;
struct TCompositionInput;

// Writes the composed playback as a new video file: one composition per output
// frame, in a picture of its own, handed to the writer. Failures are thrown as
// std::runtime_error carrying the message for the "Error: %s" box.
class TExportEngine : public QObject
{
    Q_OBJECT
public:
    struct TJob
    {
        QString FileName; // as typed; see TExportPlan::OutputFileName
        TExportPlan::TInput Plan;
        QSize PlayerSize;
        int Quality = 8000;    // 0..10000
        QStringList Inputs;    // the files being read, which the output must not be
        bool Timecode = false; // each frame shows its sample's time and number
    };

    struct TResult
    {
        QString FileName; // the file written
        int FramesWritten = 0;
        bool Cancelled = false;
    };

    // Composes sample `index` over video frame `videoFrame` (-1: none) into `picture`.
    std::function<void(QImage& picture, int index, int videoFrame)> Compose;

    // Writes the file with the writer's compressor. The writer is closed on
    // every path; a failed composition keeps the frames written so far in a
    // finished file, a failed write keeps an earlier file of that name instead.
    TResult Run(TAviWriter& writer, const TJob& job);

    bool Running() const { return FRunning; }
    // Stops a running export after the frame in hand; the file keeps what was written.
    void Cancel() { FCancelRequested = true; }

    // One exported frame as Save As composes it: the background, then the gaze
    // without the pupil disc (the indicator, when given, is only cleared).
    static void ComposeFrame(TFrameComposer& composer, QImage& picture, int index, int videoFrame,
                             const TCompositionInput& input, QImage* pupilIndicator);

signals:
    // The target is checked and writing begins (the wait panel shows).
    void Started();
    void ProgressRange(int first, int last);
    // Before each frame: the window moves its progress bar and lets pending
    // messages run; `frame` of `frameCount` serves a terminal's bar.
    void Progress(int index, int frame, int frameCount);
    // The file is closed; raised on every path that raised Started.
    void Finished();

private:
    // Fails, before anything is written, when the output would replace one of
    // the job's inputs, a file the user may not write or a folder.
    static void RefuseTarget(const TJob& job, const QString& fileName);
    void WriteFrames(TAviWriter& writer, const TExportPlan& plan, const TJob& job, TResult& result);
    void DrawFrame(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame, const TJob& job);

    bool FRunning = false;
    bool FCancelRequested = false;
};
