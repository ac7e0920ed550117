/*
 * Builds one group heat map, or one group minus another, from many recordings over one background.
 * Each recording is read into its own map by a worker; the loop then takes the results one per
 * item and adds them to the first group or to the minus group. Both groups are spread, and the
 * background, caption and density or difference with its bar are drawn, and the picture is saved
 * when an output is named. FResult collects counts as they come and is replaced by the finished
 * result only at the end.
 */
#include "core/TGroupHeatMapJob.h"

#include "core/TDifferenceHeatMap.h"
#include "core/THeatMap.h"
#include "core/THeatMapCaption.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapJob.h"
#include "core/THeatMapPainter.h"
#include "core/TOrderedWorkers.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"

#include <QThread>

#include <algorithm>
#include <memory>

struct TGroupHeatMapJob::TParticipant
{
    std::unique_ptr<THeatMap> Map;
    int Points = 0;
};

TGroupHeatMapJob::TGroupHeatMapJob(const THeatMapOptions& options, const TEnvironmentSettings& settings,
                                   const QString& settingsPath)
    : FOptions(options), FSettings(THeatMapJob::SettingsFor(options, settings)), FSettingsPath(settingsPath)
{
}

QString TGroupHeatMapJob::Unit() const
{
    return TGroupHeatMap::Unit(FOptions.Pooled ? TGroupHeatMap::TWeighting::Pooled : TGroupHeatMap::TWeighting::Equal);
}

void TGroupHeatMapJob::Run(TJobReporter& reporter)
{
    // Resets earlier counts, so a rerun does not add to the last run's points or list of
    // recordings without gaze.
    FResult = {};
    // The first group's recordings come first, so an index below Group.Recordings.size() belongs
    // to the first group and the rest to the minus group.
    const QStringList recordings = FOptions.Group.Recordings + FOptions.Minus.Recordings;
    // With 3 recordings there are 4 steps: one per recording and one to compose and write.
    const qint64 steps = recordings.size() + 1;
    // Reports progress and stores whether a stop was asked for, so a cancelled run is visible
    // through Result().
    const auto stopBefore = [this, &reporter, steps](qint64 step) {
        reporter.Progress(step, steps);
        FResult.Cancelled = reporter.Stopping();
        return FResult.Cancelled;
    };
    if (stopBefore(0))
        return;

    TRecordingSession background;
    background.SetParameters(FOptions.Recording);
    background.OpenBackground();
    THeatMapJob::TRequest request = THeatMapJob::RequestFor(FOptions, background);
    // A frame set by SetVideoFrame replaces the one the request chose.
    if (FVideoFrame)
        request.VideoFrame = *FVideoFrame;
    const QSize player = FOptions.Recording.PlayerSize;
    // Without a sigma in the options, the default for the player's width is used.
    const double sigma = FOptions.Sigma.value_or(THeatMap::DefaultSigma(player.width()));
    const TGroupHeatMap::TWeighting weighting =
        FOptions.Pooled ? TGroupHeatMap::TWeighting::Pooled : TGroupHeatMap::TWeighting::Equal;
    // Both groups share size, sigma and weighting, so their spread maps can be subtracted.
    TGroupHeatMap first(player, sigma, weighting, request.Size);
    std::optional<TGroupHeatMap> second;
    if (FOptions.MinusGiven)
        second.emplace(player, sigma, weighting, request.Size);

    {
        // Never more threads than recordings; Jobs of 0 or less means the machine's ideal count.
        const int threads = std::min(FOptions.Jobs > 0 ? FOptions.Jobs : QThread::idealThreadCount(),
                                     int(recordings.size()));
        TOrderedWorkers<TParticipant> workers(int(recordings.size()), threads,
                                              [&](int item) { return Read(recordings[item], sigma); });
        for (int item = 0; item < recordings.size(); ++item) {
            // Step 0 was checked before the loop; a stop returns from inside this block, so the
            // workers are left behind at its end.
            if (item > 0 && stopBefore(item))
                return;
            const TParticipant participant = workers.TakeNext();
            (item < FOptions.Group.Recordings.size() ? first : *second).Add(*participant.Map);
            // Points counts both groups, while WithoutGaze names recordings from either.
            FResult.Points += participant.Points;
            if (participant.Points == 0)
                FResult.WithoutGaze << recordings[item];
        }
    }
    if (stopBefore(recordings.size()))
        return;

    first.Spread();
    // With equal weights, participants without gaze are not added, so this can be fewer than the
    // group's recordings.
    FResult.Participants = first.Participants();
    FResult.Sigma = first.Map().Sigma();
    QImage picture = THeatMapJob::Background(background, FSettings, request.VideoFrame, first.Map().Size());
    THeatMapCaption caption = THeatMapJob::Caption(request, first.Map());
    caption.Group = true;
    caption.Weighting = FOptions.Pooled ? QStringLiteral("the participants' times pooled")
                                        : QStringLiteral("each participant weighing the same");
    caption.Gaze = THeatMapCaption::Participants(first.Participants(), FOptions.Group.Sources);
    caption.Scale = THeatMapCaption::ScaleText(!FOptions.Pooled, second.has_value());
    // The picture and file name go into a copy that replaces FResult only after drawing and saving
    // have returned; a throw leaves FResult without them.
    TResult result = FResult;
    if (second) {
        second->Spread();
        result.MinusParticipants = second->Participants();
        caption.Gaze += QStringLiteral(" minus ") +
                        THeatMapCaption::Participants(second->Participants(), FOptions.Minus.Sources);
        // The difference is taken after both groups are spread and is drawn with a diverging bar
        // instead of the colour bar.
        const TDifferenceHeatMap difference(first.Map(), second->Map());
        THeatMapPainter::DrawOver(picture, difference);
        result.Picture = THeatMapPainter::WithDivergingBar(picture, difference, Unit(),
                                                           request.Caption ? caption.Text() : QString());
    } else {
        THeatMapPainter::DrawOver(picture, first.Map());
        result.Picture = THeatMapPainter::WithColourBar(picture, first.Map(), Unit(),
                                                        request.Caption ? caption.Text() : QString());
    }
    if (!FOptions.Output.isEmpty()) {
        THeatMapJob::Save(result.Picture, FOptions.Output, FOptions.Inputs() << FSettingsPath);
        result.FileName = FOptions.Output;
    }
    FResult = result;
}

// Each participant gets its own session, opened for eye data only, with the job's player size,
// sigma, drawn size and range, and counts the points added to its map.
TGroupHeatMapJob::TParticipant TGroupHeatMapJob::Read(const QString& recording, double sigma) const
{
    TRecordingParameters parameters = FOptions.Recording;
    parameters.EyedatFilename = recording;
    // Video and picture stay closed here; the one background comes from the session Run opens.
    parameters.VideoChosen = parameters.BitmapChosen = false;
    TRecordingSession session;
    session.SetParameters(parameters);
    session.OpenEyedata();
    THeatMapJob::CheckRange(session, FOptions, true);
    TParticipant participant{std::make_unique<THeatMap>(parameters.PlayerSize, sigma, FOptions.DrawnSize()), 0};
    const THeatMapGaze::TSpan span =
        THeatMapGaze::Span(session.Eyedata(), FOptions.SelectedRange, FOptions.RangeStart, FOptions.RangeEnd);
    participant.Points = THeatMapGaze::AddRecording(*participant.Map, session, FSettings, FOptions.Samples, span);
    return participant;
}
