#include "core/TExportEngine.h"

#include "core/TFileIdentity.h"
#include "core/TFrameComposer.h"
#include "core/TJobReporter.h"
#include "core/TTimecodeStamp.h"
#include "video/TAviWriter.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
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
            FWriter.Close();
        } catch (...) {
            // The export's own failure, if any, is the one to report.
        }
    }

private:
    TAviWriter& FWriter;
};

// Renaming over a file needs no right to the file itself, so the rights are
// looked at first: a file marked read-only is kept even from root, who could
// write it, and only a regular file is ever replaced.
void RefuseUnwritable(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return;
    const bool markedReadOnly = !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (!info.isFile() || markedReadOnly || !info.isWritable())
        Fail(QStringLiteral("Could not delete ") + fileName + QStringLiteral(" file might be in use."));
}

} // namespace

void TExportEngine::ComposeFrame(TFrameComposer& composer, QImage& picture, int index, int videoFrame,
                                 const TCompositionInput& input)
{
    composer.DrawBackground(picture, videoFrame, input);
    composer.DrawEyedat(picture, index, input, nullptr, false);
}

void TExportEngine::RefuseTarget(const TRequest& request, const QString& fileName)
{
    for (const QString& input : request.Inputs) {
        if (TFileIdentity::Same(fileName, input))
            Fail(QStringLiteral("Cannot write %1: it is one of the files being read.").arg(fileName));
    }
    RefuseUnwritable(fileName);
    // "DIR/" would become the hidden "DIR/.avi", and "DIR" a file beside the folder.
    if (request.FileName.endsWith(QLatin1Char('/')) || QFileInfo(request.FileName).isDir())
        Fail(QStringLiteral("Cannot write %1: it is a folder; name the AVI file to write.").arg(request.FileName));
}

QString TExportEngine::Check(const TRequest& request, const TAviWriter& writer)
{
    const TExportPlan plan(request.Plan);
    if (plan.Last() < plan.First())
        Fail(QStringLiteral("There are no eye samples to export."));
    // The name written is the one checked, so a file that merely shares the
    // typed name without ".avi" is never touched.
    const QString fileName = TExportPlan::OutputFileName(request.FileName);
    RefuseTarget(request, fileName);
    writer.CheckContainer(fileName);
    return fileName;
}

TExportEngine::TResult TExportEngine::Run(TAviWriter& writer, const TRequest& request, const TJobReporter& reporter)
{
    if (FRunning)
        Fail(QStringLiteral("An export is already running."));
    TResult result;
    result.FileName = Check(request, writer);

    FRunning = true;
    struct TRunning
    {
        bool& flag;
        ~TRunning() { flag = false; }
    } running{FRunning};
    TCloseWriter closeWriter(writer);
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
    writer.StartStream(result.FileName, plan.Scale(), plan.Rate(), request.Quality, request.PlayerSize.width(),
                       request.PlayerSize.height());
    const int frameCount = int(frames.size());
    for (const TExportPlan::TFrame& frame : frames) {
        reporter.Progress(result.FramesWritten, frameCount);
        if (reporter.Stopping()) {
            result.Cancelled = true;
            return;
        }
        DrawFrame(picture, plan, frame, request);
        writer.AddBmpToStream(picture, result.FramesWritten);
        ++result.FramesWritten;
    }
}

void TExportEngine::DrawFrame(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                              const TRequest& request)
{
    if (Compose)
        Compose(picture, frame.Index, frame.VideoFrame);
    if (request.Timecode)
        TTimecodeStamp::Draw(picture, plan.SampleTime(frame.Index), frame.Index);
}
