/*
 * Writes an export. It checks the request, opens the writer's stream, and for each planned frame
 * either lays a transparent overlay over the decoded video picture or composes and stamps a full
 * picture before handing it to the writer. Run refuses a second run on the same engine through
 * FRunning. Two scope guards clear that flag and close the writer however Run leaves, a throw
 * included. A stop from the reporter ends the frame loop early, and the file is then finished or
 * abandoned according to KeepWhenStopped.
 */
#include "core/TExportEngine.h"

#include "core/TFrameComposer.h"
#include "core/TJobReporter.h"
#include "core/TOutputPolicy.h"
#include "core/TTimecodeStamp.h"
#include "video/TAviWriter.h"

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    // The message travels as UTF-8 bytes, which the batch runner turns back with
    // QString::fromUtf8.
    throw std::runtime_error(message.toStdString());
}

// Closes the writer however the export ends; closing a closed writer does nothing.
class TCloseWriter
{
public:
    explicit TCloseWriter(TAviWriter& writer) : FWriter(writer) {}
    ~TCloseWriter()
    {
        try {
            // Swallowing the exception keeps the destructor from throwing during unwinding, which
            // would end the program.
            FWriter.Close();
        } catch (...) {
            // The export's own failure, if any, is the one to report.
        }
    }

private:
    TAviWriter& FWriter;
};

} // namespace

void TExportEngine::ComposeFrame(TFrameComposer& composer, QImage& picture, int index, int videoFrame,
                                 const TCompositionInput& input)
{
    composer.DrawBackground(picture, videoFrame, input);
    ComposeGaze(composer, picture, index, input);
}

void TExportEngine::ComposeGaze(TFrameComposer& composer, QImage& picture, int index, const TCompositionInput& input)
{
    composer.DrawEyedat(picture, index, input, nullptr, false);
}

QString TExportEngine::Check(const TRequest& request, const TAviWriter& writer)
{
    const TExportPlan plan(request.Plan);
    // Last before First means the plan covers no sample at all.
    if (plan.Last() < plan.First())
        Fail(QStringLiteral("There are no eye samples to export."));
    // The name written is the one checked, so a file that merely shares the
    // typed name without ".avi" is never touched.
    const QString fileName = TOutputPolicy::Check(request.FileName, TOutputPolicy::TKind::Video, request.Inputs);
    writer.CheckContainer(fileName);
    return fileName;
}

TExportEngine::TResult TExportEngine::Run(TAviWriter& writer, const TRequest& request, const TJobReporter& reporter)
{
    if (FRunning)
        Fail(QStringLiteral("An export is already running."));
    TResult result;
    // Check runs before the flag is set and before the guards exist, so a refused request leaves
    // both the flag and the writer untouched.
    result.FileName = Check(request, writer);

    FRunning = true;
    struct TRunning
    {
        bool& flag;
        // Declared before the closer, this guard is destroyed after it, so the writer is closed
        // while the flag is still set.
        ~TRunning() { flag = false; }
    } running{FRunning};
    TCloseWriter closeWriter(writer);
    // Afterwards, a stopped run without KeepWhenStopped abandons the file and every other ending
    // closes it. The closer's later Close then does nothing.
    WriteFrames(writer, TExportPlan(request.Plan), request, reporter, result);
    // A file that cannot be finished is a failure like any other.
    if (result.Cancelled && !request.KeepWhenStopped)
        writer.Abandon();
    else
        writer.Close();
    return result;
}

void TExportEngine::WriteFrames(TAviWriter& writer, const TExportPlan& plan, const TRequest& request,
                                const TJobReporter& reporter, TResult& result)
{
    const std::vector<TExportPlan::TFrame> frames = plan.Frames();
    QImage picture(request.PlayerSize, QImage::Format_RGB32);
    QImage overlay;
    writer.StartStream(result.FileName, plan.Scale(), plan.Rate(), request.Quality, request.PlayerSize.width(),
                       request.PlayerSize.height());
    const int frameCount = int(frames.size());
    for (const TExportPlan::TFrame& frame : frames) {
        // Progress is reported before each frame, so 10 frames report 0 through 9 of 10 here.
        reporter.Progress(result.FramesWritten, frameCount);
        // The stop is checked before drawing, so FramesWritten counts only finished frames.
        if (reporter.Stopping()) {
            result.Cancelled = true;
            return;
        }
        // Both paths number the frame with the same counter, so frames of either kind follow each
        // other in one stream.
        if (!AddOverVideo(writer, overlay, plan, frame, request, result.FramesWritten)) {
            DrawFrame(picture, plan, frame, request);
            writer.AddBmpToStream(picture, result.FramesWritten);
        }
        ++result.FramesWritten;
    }
}

void TExportEngine::DrawFrame(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                              const TRequest& request)
{
    if (Compose)
        Compose(picture, frame.Index, frame.VideoFrame);
    Stamp(picture, plan, frame, request);
}

void TExportEngine::Stamp(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                          const TRequest& request)
{
    // Without Timecode nothing is drawn, on either path.
    if (request.Timecode)
        TTimecodeStamp::Draw(picture, plan.SampleTime(frame.Index), frame.Index);
}

bool TExportEngine::AddOverVideo(TAviWriter& writer, QImage& overlay, const TExportPlan& plan,
                                 const TExportPlan::TFrame& frame, const TRequest& request, int number)
{
    if (!VideoPicture || !ComposeOver)
        return false;
    const TAvFramePtr background = VideoPicture(frame.VideoFrame);
    // A missing picture, one of another size, or one the writer cannot take as it is falls back to
    // full drawing.
    if (!background || QSize(background->width, background->height) != request.PlayerSize ||
        !writer.TakesAsIs(*background))
        return false;
    // The overlay is made and filled transparent only when its size differs, which happens on the
    // first frame that takes this path.
    if (overlay.size() != request.PlayerSize) {
        overlay = QImage(request.PlayerSize, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(0);
    }
    ComposeOver(overlay, frame.Index);
    Stamp(overlay, plan, frame, request);
    writer.AddPictureToStream(*background, overlay, number);
    return true;
}
