#include "core/THeatMapJob.h"

#include "core/TFrameComposer.h"
#include "core/THeatMap.h"
#include "core/THeatMapCaption.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapPainter.h"
#include "core/TOutputPolicy.h"
#include "core/TPlaybackClock.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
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

} // namespace

THeatMapJob::THeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings,
                         const QString& settingsPath)
    : FOptions(options), FSettings(SettingsFor(options, settings)), FSettingsPath(settingsPath)
{
    FSession.SetParameters(options.Recording);
}

TEnvironmentSettings THeatMapJob::SettingsFor(const THeatMapOptions& options, const TEnvironmentSettings& settings)
{
    TEnvironmentSettings limited = settings;
    limited.FixationDispersion = options.Dispersion.value_or(settings.FixationDispersion);
    limited.FixationMinDuration = options.MinDuration.value_or(settings.FixationMinDuration);
    return limited;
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
    // Refused before the recording is read, as the export refuses.
    TOutputPolicy::Check(FOptions.Output, TOutputPolicy::TKind::Picture, Inputs());
    if (stopBefore(0))
        return;
    FSession.OpenEyedata();
    FSession.OpenBackground();
    CheckRange(FSession, FOptions, false);
    const TRequest request = RequestFor(FOptions, FSession);
    if (stopBefore(1))
        return;
    TResult result = Compose(FSession, FSettings, request);
    if (stopBefore(2))
        return;
    Save(result.Picture, FOptions.Output, Inputs());
    result.FileName = FOptions.Output;
    result.Warnings = FSession.Warnings();
    FResult = result;
}

QStringList THeatMapJob::Inputs() const
{
    return FSession.Parameters().Files() << FSettingsPath;
}

THeatMapJob::TRequest THeatMapJob::RequestFor(const THeatMapOptions& options, const TRecordingSession& session)
{
    TRequest request;
    request.SelectedRange = options.SelectedRange;
    request.RangeStart = options.RangeStart;
    request.RangeEnd = options.RangeEnd;
    request.Sigma = options.Sigma;
    request.Samples = options.Samples;
    request.Size = options.DrawnSize();
    request.Caption = options.Caption;
    if (options.At && session.VideoShown()) {
        const TAviReader& video = session.Video();
        const int at = *options.At;
        if (at < 0 || at >= int(video.Duration()))
            Fail(QStringLiteral("--at %1 ms lies outside the video, which spans 0-%2 ms.")
                     .arg(at)
                     .arg(video.Duration()));
        request.VideoFrame = TPlaybackClock::VideoFrameAt(at, 0, session.VideoRate(), video.FrameCount());
    }
    return request;
}

void THeatMapJob::CheckRange(const TRecordingSession& session, const TRecordingJobOptions& options, bool named)
{
    if (options.SelectedRange)
        session.CheckRange(options.RangeStart, options.RangeEnd, named);
}

QImage THeatMapJob::Background(const TRecordingSession& session, const TEnvironmentSettings& settings, int frame,
                               QSize size)
{
    TCompositionInput input = session.CompositionInput(settings);
    const QSize player = session.Parameters().PlayerSize;
    QImage picture(size, QImage::Format_RGB32);
    if (size == player) {
        TFrameComposer().DrawBackground(picture, frame, input);
        return picture;
    }
    // Scaled here from its own pixels, the source is then drawn as it stands.
    const QSizeF scale(double(size.width()) / player.width(), double(size.height()) / player.height());
    QImage scaled;
    if (input.Picture) {
        const QSize to = input.Settings.StrechBitmap ? size
                                                     : QSizeF(input.Picture->width() * scale.width(),
                                                              input.Picture->height() * scale.height())
                                                           .toSize();
        scaled = input.Picture->scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (input.Video && input.Video->Active() && frame >= 0 && frame < input.Video->FrameCount()) {
        scaled = input.Video->GetFrame(uint32_t(frame)).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!scaled.isNull())
        input.Picture = &scaled;
    input.Video = nullptr;
    input.Settings.StrechBitmap = false;
    TFrameComposer().DrawBackground(picture, -1, input);
    return picture;
}

THeatMapCaption THeatMapJob::Caption(const TRequest& request, const THeatMap& map)
{
    THeatMapCaption caption;
    caption.Samples = request.Samples;
    caption.Sigma = map.Sigma();
    caption.PlayerSize = map.PlayerSize();
    caption.SelectedRange = request.SelectedRange;
    caption.RangeStart = request.RangeStart;
    caption.RangeEnd = request.RangeEnd;
    caption.Scale = THeatMapCaption::ScaleText(false, false);
    return caption;
}

THeatMapJob::TResult THeatMapJob::Compose(const TRecordingSession& session, const TEnvironmentSettings& settings,
                                          const TRequest& request)
{
    const QSize player = session.Parameters().PlayerSize;
    const QSize size = request.Size.isEmpty() ? player : request.Size;
    THeatMap heatMap(player, request.Sigma.value_or(THeatMap::DefaultSigma(player.width())), size);
    TResult result;
    const THeatMapGaze::TSpan span =
        THeatMapGaze::Span(session.Eyedata(), request.SelectedRange, request.RangeStart, request.RangeEnd);
    result.Points = THeatMapGaze::AddRecording(heatMap, session, settings, request.Samples, span);
    result.Sigma = heatMap.Sigma();
    heatMap.Spread();

    QImage picture = Background(session, settings, request.VideoFrame, size);
    THeatMapPainter::DrawOver(picture, heatMap);
    THeatMapCaption caption = Caption(request, heatMap);
    caption.Gaze = QFileInfo(session.Parameters().EyedatFilename).fileName();
    result.Picture =
        THeatMapPainter::WithColourBar(picture, heatMap, QStringLiteral("ms/px\u00B2"),
                                       request.Caption ? caption.Text() : QString());
    return result;
}

void THeatMapJob::Save(const QImage& picture, const QString& fileName, const QStringList& inputs)
{
    TOutputPolicy::Write(fileName, TOutputPolicy::TKind::Picture, inputs, EncodePng(picture));
}
