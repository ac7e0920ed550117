#include "core/TExportEngine.h"

#include "core/TFileIdentity.h"
#include "core/TFrameComposer.h"
#include "core/TTimecodeStamp.h"
#include "video/TAviWriter.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Closes the writer and tells the window, however the export ends.
class TCleanUp
{
public:
    TCleanUp(TAviWriter& writer, std::function<void()> onFinish) : FWriter(writer), FOnFinish(std::move(onFinish)) {}
    ~TCleanUp()
    {
        try {
            FWriter.Close();
        } catch (...) {
            // The export's own failure, if any, is the one to report.
        }
        FOnFinish();
    }

private:
    TAviWriter& FWriter;
    std::function<void()> FOnFinish;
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
                                 const TCompositionInput& input, QImage* pupilIndicator)
{
    composer.DrawBackground(picture, videoFrame, input);
    composer.DrawEyedat(picture, index, input, pupilIndicator, false);
}

void TExportEngine::RefuseTarget(const TJob& job, const QString& fileName)
{
    for (const QString& input : job.Inputs) {
        if (TFileIdentity::Same(fileName, input))
            Fail(QStringLiteral("Cannot write %1: it is one of the files being read.").arg(fileName));
    }
    RefuseUnwritable(fileName);
    // "DIR/" would become the hidden "DIR/.avi", and "DIR" a file beside the folder.
    if (job.FileName.endsWith(QLatin1Char('/')) || QFileInfo(job.FileName).isDir())
        Fail(QStringLiteral("Cannot write %1: it is a folder; name the AVI file to write.").arg(job.FileName));
}

TExportEngine::TResult TExportEngine::Run(TAviWriter& writer, const TJob& job)
{
    if (FRunning)
        Fail(QStringLiteral("An export is already running."));
    const TExportPlan plan(job.Plan);
    if (plan.Last() < plan.First())
        Fail(QStringLiteral("There are no eye samples to export."));
    TResult result;
    // The name written is the one checked, so a file that merely shares the
    // typed name without ".avi" is never touched.
    result.FileName = TExportPlan::OutputFileName(job.FileName);
    RefuseTarget(job, result.FileName);
    writer.CheckContainer(result.FileName);

    FRunning = true;
    FCancelRequested = false;
    struct TRunning
    {
        bool& flag;
        ~TRunning() { flag = false; }
    } running{FRunning};
    emit Started();
    TCleanUp cleanUp(writer, [this] { emit Finished(); });
    WriteFrames(writer, plan, job, result);
    // A file that cannot be finished is a failure like any other.
    writer.Close();
    return result;
}

void TExportEngine::WriteFrames(TAviWriter& writer, const TExportPlan& plan, const TJob& job, TResult& result)
{
    emit ProgressRange(plan.First(), plan.Last());
    const std::vector<TExportPlan::TFrame> frames = plan.Frames();
    QImage picture(job.PlayerSize, QImage::Format_RGB32);
    writer.StartStream(result.FileName, plan.Scale(), plan.Rate(), job.Quality, job.PlayerSize.width(),
                       job.PlayerSize.height());
    const int frameCount = int(frames.size());
    for (const TExportPlan::TFrame& frame : frames) {
        emit Progress(frame.Index, result.FramesWritten, frameCount);
        if (FCancelRequested) {
            result.Cancelled = true;
            return;
        }
        DrawFrame(picture, plan, frame, job);
        writer.AddBmpToStream(picture, result.FramesWritten);
        ++result.FramesWritten;
    }
}

void TExportEngine::DrawFrame(QImage& picture, const TExportPlan& plan, const TExportPlan::TFrame& frame,
                              const TJob& job)
{
    if (Compose)
        Compose(picture, frame.Index, frame.VideoFrame);
    if (job.Timecode)
        TTimecodeStamp::Draw(picture, plan.SampleTime(frame.Index), frame.Index);
}
