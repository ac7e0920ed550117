/*
 * Makes one heat map PNG of a recording. The options become fixation settings and a request. A
 * session opened from the options supplies the gaze and the background. Compose spreads the gaze
 * and paints it over the background with a colour bar and an optional caption. Save encodes the
 * picture and writes it through a part file that is renamed on commit. Run takes these as three
 * progress steps, looks for a stop before each, and leaves its outcome in FResult.
 */
#include "core/THeatMapJob.h"

#include "core/TFrameComposer.h"
#include "core/THeatMap.h"
#include "core/THeatMapCaption.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapPainter.h"
#include "core/TOutputTarget.h"
#include "core/TPlaybackClock.h"
#include "eyedata/TEyedatContainer.h"
#include "video/TAviReader.h"
#include "video/TPartFile.h"

#include <QBuffer>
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

// Encoding into memory first means a failed encoding throws before any file is created.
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
    // errno is read when this runs, so callers must keep the failing call's errno until then.
    Fail(QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
}

// Straight to the system, so a full disk is reported with its own reason.
void WriteAll(const char* name, const QByteArray& bytes, const QString& fileName)
{
    // There is no O_CREAT, so the part file must already exist; O_TRUNC empties it.
    const int fd = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        FailWriting(fileName);
    // write may take fewer bytes than asked, so the loop advances by what was written until all of
    // it is done.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes counts as a full disk. close can change errno, so the real
            // error is saved and restored before it is reported.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = error;
            FailWriting(fileName);
        }
        done += n;
    }
    // close can report a write error of its own, so its result is checked too.
    if (::close(fd) != 0)
        FailWriting(fileName);
}

} // namespace

THeatMapJob::THeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings,
                         const QString& settingsPath)
    : FOptions(options), FSettings(SettingsFor(options, settings)), FSettingsPath(settingsPath)
{
    // Only the parameters are stored here; the files are read later, in Run.
    FSession.SetParameters(options.Recording);
}

TEnvironmentSettings THeatMapJob::SettingsFor(const THeatMapOptions& options, const TEnvironmentSettings& settings)
{
    TEnvironmentSettings limited = settings;
    // Each limit in the options replaces the settings' value only when it is given.
    limited.FixationDispersion = options.Dispersion.value_or(settings.FixationDispersion);
    limited.FixationMinDuration = options.MinDuration.value_or(settings.FixationMinDuration);
    return limited;
}

void THeatMapJob::Run(TJobReporter& reporter)
{
    constexpr int Steps = 3; // read, compose, write
    // Reports the step, then records whether a stop was asked for, so a stopped run returns with
    // Cancelled set.
    const auto stopBefore = [this, &reporter](int step) {
        reporter.Progress(step, Steps);
        FResult.Cancelled = reporter.Stopping();
        return FResult.Cancelled;
    };
    // Clears the previous run's result, so nothing from an earlier run survives a stop or a throw.
    FResult = {};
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
    // The recording's files and the settings file are passed as inputs, so the output can never
    // replace one of them.
    Save(result.Picture, FOptions.Output, FSession.Parameters().Files() << FSettingsPath);
    result.FileName = FOptions.Output;
    FResult = result;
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
    // --at is used only when the session shows a video; otherwise VideoFrame stays -1 and no frame
    // is drawn.
    if (options.At && session.VideoShown()) {
        const TAviReader& video = session.Video();
        const int at = *options.At;
        if (at < 0 || at >= int(video.Duration()))
            Fail(QStringLiteral("--at %1 ms lies outside the video, which spans 0-%2 ms.")
                     .arg(at)
                     .arg(video.Duration()));
        // The offset is 0, so the --at time is read directly as the video's own time.
        request.VideoFrame = TPlaybackClock::VideoFrameAt(at, 0, video.FrameRate(), video.FrameCount());
    }
    return request;
}

void THeatMapJob::CheckRange(const TRecordingSession& session, const TRecordingJobOptions& options, bool named)
{
    const int duration = session.Eyedata().Duration();
    // The start must lie before the duration and the end must not pass it: with 10000 ms, 0-10000
    // passes and 10000-10000 fails.
    if (options.SelectedRange && (options.RangeStart >= duration || options.RangeEnd > duration))
        Fail(QStringLiteral("The range %1-%2 ms lies outside the recording%3, which spans 0-%4 ms.")
                 .arg(options.RangeStart)
                 .arg(options.RangeEnd)
                 .arg(named ? QLatin1Char(' ') + session.Parameters().EyedatFilename : QString())
                 .arg(duration));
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
        // A stretched picture fills the whole size. Otherwise the picture is scaled by the same
        // factors as the player: with a 640×480 player drawn at 1280×960, a 320×240 picture
        // becomes 640×480.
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
    // With the video cleared, stretching off and frame -1, the composer draws the scaled image as
    // it stands.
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
    // The default sigma comes from the player width, not from the drawn width: a 640-pixel-wide
    // player gives 21.33.
    THeatMap heatMap(player, request.Sigma.value_or(THeatMap::DefaultSigma(player.width())), size);
    TResult result;
    const THeatMapGaze::TSpan span =
        THeatMapGaze::Span(session.Eyedata(), request.SelectedRange, request.RangeStart, request.RangeEnd);
    result.Points = THeatMapGaze::AddRecording(heatMap, session, settings, request.Samples, span);
    result.Sigma = heatMap.Sigma();
    heatMap.Spread();

    // The background is drawn at the drawn size, so it matches the density pixel for pixel.
    QImage picture = Background(session, settings, request.VideoFrame, size);
    THeatMapPainter::DrawOver(picture, heatMap);
    THeatMapCaption caption = Caption(request, heatMap);
    caption.Gaze = QFileInfo(session.Parameters().EyedatFilename).fileName();
    // Without a requested caption, an empty string is passed in place of the text.
    result.Picture =
        THeatMapPainter::WithColourBar(picture, heatMap, QStringLiteral("ms/px\u00B2"),
                                       request.Caption ? caption.Text() : QString());
    return result;
}

void THeatMapJob::Save(const QImage& picture, const QString& fileName, const QStringList& inputs)
{
    // The output target is checked before any encoding or writing.
    TOutputTarget::Check(fileName, inputs, QStringLiteral("PNG file"));
    const QByteArray bytes = EncodePng(picture);
    TPartFile part;
    if (!part.Create(fileName))
        FailWriting(fileName);
    WriteAll(part.Name(), bytes, fileName);
    // Commit puts the complete file under its name; a failure there is reported like a failed
    // write.
    if (!part.Commit())
        FailWriting(fileName);
}
