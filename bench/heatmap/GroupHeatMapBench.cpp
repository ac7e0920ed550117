// A group heat map of 50 participants, each an hour of gaze at 500 samples per
// second, over one 640 x 480 picture, beside its baseline: the 50 single heat
// maps made one after another, each opening its recording as the group does.
// Both sides open the recordings, find the fixations, weigh them or the
// samples, spread and paint; the group spreads and paints once. Neither writes
// a file. Processor time of this process and wall time, best of a few runs,
// on one thread.
// Usage: group_heatmap_bench [PARTICIPANTS]
#include "bench/support/BenchClock.h"
#include "bench/support/HourOfGaze.h"
#include "core/TFrameComposer.h"
#include "core/TGroupHeatMap.h"
#include "core/THeatMapGaze.h"
#include "core/THeatMapJob.h"
#include "core/THeatMapPainter.h"
#include "core/TRecordingParameters.h"
#include "core/TRecordingSession.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr int Runs = 3;
constexpr double Target = 1.1;
// Distinct hours written; the participants take them in turn, which costs the
// same to read as as many different files and saves writing them all.
constexpr int Recordings = 5;

void Open(TRecordingSession& session, const QString& recording)
{
    TRecordingParameters parameters;
    parameters.EyedatFilename = recording;
    session.SetParameters(parameters);
    session.OpenEyedata();
}

QImage SingleMap(const QString& recording, const TEnvironmentSettings& settings, bool samples)
{
    TRecordingSession session;
    Open(session, recording);
    THeatMapJob::TRequest request;
    request.Samples = samples;
    return THeatMapJob::Compose(session, settings, request).Picture;
}

QImage GroupMap(const std::vector<QString>& recordings, const TEnvironmentSettings& settings, bool samples)
{
    const QSize size = TRecordingParameters().PlayerSize;
    const double sigma = THeatMap::DefaultSigma(size.width());
    TGroupHeatMap group(size, sigma, TGroupHeatMap::TWeighting::Equal);
    for (const QString& recording : recordings) {
        TRecordingSession session;
        Open(session, recording);
        THeatMap participant(size, sigma);
        THeatMapGaze::AddRecording(participant, session, settings, samples);
        group.Add(participant);
    }
    group.Spread();
    // No background file, as for the single maps: the background colour.
    TCompositionInput background;
    background.Settings = settings;
    QImage picture(size, QImage::Format_RGB32);
    TFrameComposer().DrawBackground(picture, -1, background);
    THeatMapPainter::DrawOver(picture, group.Map());
    return THeatMapPainter::WithColourBar(picture, group.Map(), TGroupHeatMap::Unit(group.Weighting()));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int participants = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    std::vector<QString> written;
    for (int k = 0; k < Recordings; ++k)
        written.push_back(HourOfGaze::Write(dir.filePath(QStringLiteral("hour-%1.eyd").arg(k)), 7 + unsigned(k)));
    std::vector<QString> recordings;
    for (int k = 0; k < participants; ++k)
        recordings.push_back(written[size_t(k % Recordings)]);
    const TEnvironmentSettings settings;

    std::printf("%d participants, an hour at %d samples/s each, 640x480; best of %d runs, one thread\n", participants,
                HourOfGaze::Rate, Runs);
    std::printf("%-10s %-13s %-13s %-13s %-13s %-7s %s\n", "weighing", "singles cpu", "singles wall", "group cpu",
                "group wall", "ratio", "target");
    for (const bool samples : {false, true}) {
        const BenchClock::TCost singles = BenchClock::BestCost(Runs, [&] {
            for (const QString& recording : recordings)
                SingleMap(recording, settings, samples);
        });
        const BenchClock::TCost group = BenchClock::BestCost(Runs, [&] { GroupMap(recordings, settings, samples); });
        const double ratio = group.Cpu / singles.Cpu;
        std::printf("%-10s %-13.0f %-13.0f %-13.0f %-13.0f %-7.2f <= %.1f %s\n", samples ? "samples" : "fixations",
                    singles.Cpu * 1e3, singles.Wall * 1e3, group.Cpu * 1e3, group.Wall * 1e3, ratio, Target,
                    ratio <= Target ? "met" : "MISSED");
    }
    std::printf("(times in ms)\n");
    return 0;
}
