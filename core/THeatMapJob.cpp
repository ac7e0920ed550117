#include "core/THeatMapJob.h"

#include "core/TFileIdentity.h"
#include "core/TFrameComposer.h"
#include "core/THeatMap.h"
#include "core/THeatMapPainter.h"
#include "core/TPlaybackClock.h"
#include "core/TScanPath.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"
#include "video/TPartFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

void RefuseTarget(const QString& fileName, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        if (TFileIdentity::Same(fileName, input))
            Fail(QStringLiteral("Cannot write %1: it is one of the files being read.").arg(fileName));
    }
    const QFileInfo info(fileName);
    if (fileName.endsWith(QLatin1Char('/')) || info.isDir())
        Fail(QStringLiteral("Cannot write %1: it is a folder; name the PNG file to write.").arg(fileName));
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        Fail(QStringLiteral("Cannot write %1: the file is read-only or not a regular file.").arg(fileName));
}

QByteArray EncodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        Fail(QStringLiteral("Cannot encode the heat map as PNG: %1").arg(writer.errorString()));
    return bytes;
}

[[noreturn]] void FailWriting(const QString& fileName)
{
    Fail(QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
}

// Straight to the system, so a full disk is reported with its own reason.
void WriteAll(const char* name, const QByteArray& bytes, const QString& fileName)
{
    const int fd = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        FailWriting(fileName);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = error;
            FailWriting(fileName);
        }
        done += n;
    }
    if (::close(fd) != 0)
        FailWriting(fileName);
}

// The samples that start from the range's start up to, not including, its end,
// as indices from first up to, not including, last.
std::pair<int, int> SampleSpan(const TRecordingSession& session, const THeatMapJob::TRequest& request)
{
    const TEyedatContainer& eyedata = session.Eyedata();
    if (!request.SelectedRange)
        return {0, eyedata.Count()};
    return {TPlaybackClock::FirstSampleFrom(request.RangeStart, eyedata.Rate(), eyedata.Count()),
            TPlaybackClock::FirstSampleFrom(request.RangeEnd, eyedata.Rate(), eyedata.Count())};
}

// Each valid sample (one with a pupil) weighs the time until the next one.
int AddSamples(THeatMap& heatMap, const TCompositionInput& input, std::pair<int, int> span)
{
    const TEyedatContainer& eyedata = *input.Eyedata;
    const double period = eyedata.FrameRate();
    int points = 0;
    for (int i = span.first; i < span.second; ++i) {
        if (eyedata.GetPupilDiameter(i) <= 0)
            continue;
        heatMap.Add(input.SamplePoint(i), period);
        ++points;
    }
    return points;
}

// Each fixation weighs its time within the span, at its mean position.
int AddFixations(THeatMap& heatMap, const TCompositionInput& input, const std::vector<TFixation>& fixations,
                 std::pair<int, int> span)
{
    const double period = input.Eyedata->FrameRate();
    int points = 0;
    for (auto f = TScanPath::FirstFrom(fixations, span.first); f != fixations.end() && f->First < span.second; ++f) {
        const int within = std::min(f->Last, span.second - 1) - std::max(f->First, span.first) + 1;
        heatMap.Add(TScanPath::Centre(*f, input), within * period);
        ++points;
    }
    return points;
}
} // namespace

THeatMapJob::THeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings,
                         const QString& settingsPath)
    : FOptions(options), FSettings(settings), FSettingsPath(settingsPath)
{
    FSettings.FixationDispersion = options.Dispersion.value_or(settings.FixationDispersion);
    FSettings.FixationMinDuration = options.MinDuration.value_or(settings.FixationMinDuration);
    FSession.SetParameters(options.Recording);
}

void THeatMapJob::Run(TJobReporter& reporter)
{
    constexpr int Steps = 3; // read, compose, write
    const auto stopBefore = [this, &reporter](int step) {
        reporter.Progress(step, Steps);
        FResult.Cancelled = reporter.Stopping();
        return FResult.Cancelled;
    };
    FResult = {};
    if (stopBefore(0))
        return;
    FSession.OpenEyedata();
    FSession.OpenBackground();
    CheckRange();
    TRequest request;
    request.SelectedRange = FOptions.SelectedRange;
    request.RangeStart = FOptions.RangeStart;
    request.RangeEnd = FOptions.RangeEnd;
    request.VideoFrame = BackgroundFrame();
    request.Sigma = FOptions.Sigma;
    request.Samples = FOptions.Samples;
    if (stopBefore(1))
        return;
    TResult result = Compose(FSession, FSettings, request);
    if (stopBefore(2))
        return;
    Save(result.Picture, FOptions.Output, FSession.Parameters().Files() << FSettingsPath);
    result.FileName = FOptions.Output;
    FResult = result;
}

void THeatMapJob::CheckRange() const
{
    if (FOptions.SelectedRange)
        FSession.CheckRange(FOptions.RangeStart, FOptions.RangeEnd);
}

int THeatMapJob::BackgroundFrame() const
{
    if (!FOptions.At || !FSession.VideoShown())
        return -1;
    const TAviReader& video = FSession.Video();
    const int at = *FOptions.At;
    if (at < 0 || at >= int(video.Duration()))
        Fail(QStringLiteral("--at %1 ms lies outside the video, which spans 0-%2 ms.").arg(at).arg(video.Duration()));
    return TPlaybackClock::VideoFrameAt(at, 0, FSession.VideoRate(), video.FrameCount());
}

THeatMapJob::TResult THeatMapJob::Compose(const TRecordingSession& session, const TEnvironmentSettings& settings,
                                          const TRequest& request)
{
    const TCompositionInput input = session.CompositionInput(settings);
    const QSize size = session.Parameters().PlayerSize;
    THeatMap heatMap(size, request.Sigma.value_or(THeatMap::DefaultSigma(size.width())));
    TResult result;
    const std::pair<int, int> span = SampleSpan(session, request);
    result.Points = request.Samples ? AddSamples(heatMap, input, span)
                                    : AddFixations(heatMap, input, session.Fixations(settings), span);
    result.Sigma = heatMap.Sigma();
    heatMap.Spread();

    QImage picture(size, QImage::Format_RGB32);
    TFrameComposer().DrawBackground(picture, request.VideoFrame, input);
    THeatMapPainter::DrawOver(picture, heatMap);
    result.Picture = THeatMapPainter::WithColourBar(picture, heatMap);
    return result;
}

void THeatMapJob::Save(const QImage& picture, const QString& fileName, const QStringList& inputs)
{
    RefuseTarget(fileName, inputs);
    const QByteArray bytes = EncodePng(picture);
    TPartFile part;
    if (!part.Create(fileName))
        FailWriting(fileName);
    WriteAll(part.Name(), bytes, fileName);
    if (!part.Commit())
        FailWriting(fileName);
}
