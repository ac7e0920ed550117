// The AOI measures of an hour at 500 samples per second (1.8 M samples of the
// demo's lifelike gaze, which follows a target from landmark to landmark) with
// 50 areas, beside loading the recording: 40 still areas, a card on each
// landmark and the rest on a grid, and 10 moving ones with a keyframe every
// half second. In the scene, two of the moving areas follow the target the
// gaze follows and eight are objects going the same round at other times; in
// the worst case all ten follow the target, so that the gaze lies in or at the
// edge of every one of them all the time.
//
// In this process, best of several runs: processor time and wall time of the
// load and of the measures, these with the fixations already found (as the
// window keeps them) and with finding them too (as the command line will).
// Then, where valgrind is installed, the instructions of one load and of one
// measures each, counted by callgrind in a fresh process, which a busy machine
// does not disturb. Target: the measures at most twice the load.
//
// Usage: aoi_bench [DIR]               writes the recording (into DIR, kept) and measures
//        aoi_bench --once FILE CASE    loads FILE and measures CASE (scene or
//                                      worst) once, for callgrind
#include "bench/support/BenchClock.h"
#include "core/TAoiMeasures.h"
#include "core/TEnvironmentSettings.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TTargetPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr int Rate = 500;
constexpr double Seconds = 3600;
constexpr int Runs = 5;
constexpr double Target = 2.0;
constexpr int StillAreas = 40;
constexpr int MovingAreas = 10;
constexpr double KeyframeMs = 500;
// How far apart in time the objects going the target's round are.
constexpr double PhaseSeconds = 7.3;
const QSize Player(640, 480);

QString WriteHour(const QString& path, const TTargetPath& target)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(Rate);
    std::vector<std::array<uint32_t, 3>> samples;
    for (const TDemoGaze::TSample& s : TDemoGaze::Generate(target, Rate))
        samples.push_back({uint32_t(s.horz), uint32_t(s.vert), uint32_t(s.pupil)});
    samples.push_back({0, 0, 127}); // ends the recording and is not kept
    writer.AddSegment(samples);
    writer.Save(path.toStdString());
    return path;
}

QPointF OnPlayer(TTargetPath::TPoint p)
{
    return QPointF(p.x * Player.width() / TTargetPath::Width, p.y * Player.height() / TTargetPath::Height);
}

// Rectangles, ellipses and hexagons in turn, `size` across, around `centre`.
TAoiOutline ShapeAround(int kind, QPointF centre, QSizeF size)
{
    const double w = size.width() / 2, h = size.height() / 2;
    if (kind % 3 == 2) {
        std::vector<QPointF> hexagon;
        for (int k = 0; k < 6; ++k)
            hexagon.push_back(centre + QPointF(w * std::cos(k * M_PI / 3), h * std::sin(k * M_PI / 3)));
        return TAoiOutline(TAoiShape::Polygon, hexagon);
    }
    return TAoiOutline(kind % 3 ? TAoiShape::Ellipse : TAoiShape::Rectangle,
                       {centre - QPointF(w, h), centre + QPointF(w, h)});
}

// Moving areas of growing size, every other one holding; in the scene all but
// the first two go the round behind the target.
TAoiSet Areas(const TTargetPath& target, bool worst)
{
    TAoiSet set;
    for (const TTargetPath::TPoint& landmark : target.Landmarks())
        set.Add(TAoi(QStringLiteral("card %1").arg(set.Count() + 1), Qt::red,
                     ShapeAround(set.Count(), OnPlayer(landmark), QSizeF(60, 50))));
    for (int cell = 0; set.Count() < StillAreas; ++cell)
        set.Add(TAoi(QStringLiteral("grid %1").arg(set.Count() + 1), Qt::blue,
                     ShapeAround(cell, QPointF(53 + (cell % 6) * 106, 48 + (cell / 6) * 96), QSizeF(70, 60))));
    std::vector<QPointF> path;
    for (double t = 0; t <= Seconds * 1000; t += KeyframeMs)
        path.push_back(OnPlayer(target.At(t / 1000)));
    const int lag = int(PhaseSeconds * 1000 / KeyframeMs);
    for (int moving = 0; moving < MovingAreas; ++moving) {
        std::vector<TAoi::TKeyframe> keyframes;
        const size_t behind = worst || moving < 2 ? 0 : size_t(moving * lag);
        for (size_t k = 0; k < path.size(); ++k)
            keyframes.push_back({k * KeyframeMs,
                                 ShapeAround(moving, path[k >= behind ? k - behind : 0] + QPointF(moving * 3, -moving * 2),
                                             QSizeF(40 + 6 * moving, 36 + 5 * moving)),
                                 {}});
        set.Add(TAoi(QStringLiteral("moving %1").arg(moving + 1), Qt::green, std::move(keyframes), moving % 2));
    }
    return set;
}

TRecordingSession& Open(TRecordingSession& session, const QString& recording)
{
    TRecordingParameters parameters;
    parameters.EyedatFilename = recording;
    parameters.EyedatSize = QSize(TTargetPath::Width, TTargetPath::Height);
    parameters.PlayerSize = Player;
    session.SetParameters(parameters);
    return session;
}

void PrintRow(const char* what, BenchClock::TCost times, const BenchClock::TCost* load = nullptr)
{
    std::printf("%-40s %9.2f %9.2f", what, times.Cpu * 1e3, times.Wall * 1e3);
    if (load)
        std::printf("   %6.2f  %6.2f   <= %.1f %s", times.Cpu / load->Cpu, times.Wall / load->Wall, Target,
                    times.Cpu / load->Cpu <= Target ? "met" : "MISSED");
    std::printf("\n");
}

void Describe(const TAoiMeasures::TResult& result, const char* name)
{
    int entered = 0;
    double samplesMs = 0;
    for (const TAoiMeasure& row : result.Rows) {
        entered += row.Fixations > 0;
        samplesMs += row.SamplesMs;
    }
    std::printf("%s: %d of %zu AOIs entered, %.0f s of samples inside AOIs (summed over AOIs)\n", name, entered,
                result.Rows.size(), samplesMs / 1000);
}

void MeasureCase(TRecordingSession& session, const TAoiSet& set, const BenchClock::TCost& load, const char* name)
{
    const TEnvironmentSettings settings;
    const TEyedatContainer& eyedata = session.Eyedata();
    const TAoiMeasures::TInput input = TAoiMeasures::Input(session, settings);
    TAoiMeasures::TResult result;
    const BenchClock::TCost measures =
        BenchClock::BestCost(Runs, [&] { result = TAoiMeasures::Measure(set, input); });
    const BenchClock::TCost both = BenchClock::BestCost(Runs, [&] {
        const std::vector<TFixation> fixations =
            TFixationDetector::Detect(eyedata, settings.FixationDispersion, settings.FixationMinDuration);
        TAoiMeasures::TInput fresh = input;
        fresh.Fixations = &fixations;
        TAoiMeasures::Measure(set, fresh);
    });
    const std::vector<TFixation> none;
    TAoiMeasures::TInput samplesOnly = input;
    samplesOnly.Fixations = &none;
    const BenchClock::TCost samples = BenchClock::BestCost(Runs, [&] { TAoiMeasures::Measure(set, samplesOnly); });
    Describe(result, name);
    PrintRow((std::string(name) + ": measures, fixations found").c_str(), measures, &load);
    PrintRow("  of which samples_ms", samples);
    PrintRow((std::string(name) + ": measures with finding fixations").c_str(), both, &load);
}

// One load and one measures, for callgrind to count.
int Once(const QString& recording, const char* which)
{
    const TTargetPath target = TTargetPath::Demo(Seconds);
    const TAoiSet set = Areas(target, std::strcmp(which, "worst") == 0);
    TRecordingSession session;
    Open(session, recording).OpenEyedata();
    const TEnvironmentSettings settings;
    const TAoiMeasures::TInput input = TAoiMeasures::Input(session, settings);
    return TAoiMeasures::Measure(set, input).Rows.size() == size_t(set.Count()) ? 0 : 1;
}

// Instructions callgrind counts inside `function` in one fresh `--once` run; 0 without valgrind.
double Instructions(const QString& recording, const char* which, const char* function, const QDir& dir)
{
    const QString out = dir.filePath("callgrind.out");
    QProcess process;
    process.start("valgrind", {"--tool=callgrind", "--callgrind-out-file=" + out,
                               QStringLiteral("--toggle-collect=%1").arg(function),
                               QCoreApplication::applicationFilePath(), "--once", recording, which});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return 0;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("summary: "))
            return line.mid(9).toDouble();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0)
        return Once(argv[2], argv[3]);
    QTemporaryDir temporary;
    const QDir dir(argc > 1 ? argv[1] : temporary.path());
    const TTargetPath target = TTargetPath::Demo(Seconds);
    const QString recording = WriteHour(dir.filePath("hour.eyd"), target);
    TRecordingSession session;
    const BenchClock::TCost load = BenchClock::BestCost(Runs, [&] { Open(session, recording).OpenEyedata(); });
    const TEnvironmentSettings settings;
    const BenchClock::TCost detect = BenchClock::BestCost(Runs, [&] {
        TFixationDetector::Detect(session.Eyedata(), settings.FixationDispersion, settings.FixationMinDuration);
    });
    std::printf("%d samples at %d/s, %zu fixations; %d AOIs, %d of them moving with %.0f keyframes each\n",
                session.Eyedata().Count(), Rate, session.Fixations(settings).size(), StillAreas + MovingAreas,
                MovingAreas, Seconds * 1000 / KeyframeMs + 1);
    std::printf("\nIn this process, best of %d runs (processor and wall milliseconds; ratios to the load)\n", Runs);
    std::printf("%-40s %9s %9s   %6s  %6s   %s\n", "", "cpu ms", "wall ms", "cpu", "wall", "target");
    PrintRow("load (open and scale)", load);
    PrintRow("fixations (default limits)", detect);
    for (const bool worst : {false, true})
        MeasureCase(session, Areas(target, worst), load, worst ? "worst" : "scene");

    std::printf("\nInstructions in one fresh process (callgrind)\n");
    const double loadInstructions = Instructions(recording, "scene", "TRecordingSession::OpenEyedata*", dir);
    if (loadInstructions == 0) {
        std::printf("callgrind did not run (is valgrind installed?)\n");
        return 0;
    }
    std::printf("%-40s %14.0f %8.1f per sample\n", "load", loadInstructions, loadInstructions / (Seconds * Rate));
    for (const char* which : {"scene", "worst"}) {
        const double measures =
            Instructions(recording, which, "TAoiMeasures::Measure(TAoiSet const&, TAoiMeasures::TInput const&)", dir);
        std::printf("%-40s %14.0f %8.1f per sample   %6.2f x load   <= %.1f %s\n",
                    (std::string(which) + ": measures, fixations found").c_str(), measures,
                    measures / (Seconds * Rate), measures / loadInstructions, Target,
                    measures / loadInstructions <= Target ? "met" : "MISSED");
    }
    return 0;
}
