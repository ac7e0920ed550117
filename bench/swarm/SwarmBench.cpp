// A swarm of 20 participants over 60 s of a 640 x 480 MPEG-4 scene against
// its baseline, the export of one participant over the same scene: whole
// `vistrel` processes, the same frame rate, size and compressor, so both
// decode and encode the same frames and differ by the drawing of the group.
// Processor time of all threads and wall time, best of a few runs. Then the
// drawing alone in this process: one frame of the group against one of a
// single recording, over the same decoded picture.
// Usage: swarm_bench [VISTREL] [PARTICIPANTS]
#include "bench/support/BenchClock.h"
#include "bench/support/BenchTools.h"
#include "core/TExportBatchList.h"
#include "core/TExportEngine.h"
#include "core/TGroupSession.h"
#include "core/TRecordingSession.h"
#include "core/TSwarmComposer.h"
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TTargetPath.h"
#include "video/TAviReader.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {
constexpr int Seconds = 60;
constexpr int SamplesPerSecond = 60;
constexpr int Runs = 2;
constexpr double Target = 1.5;

// Participant 0 watched from the video's start to its end; the others started
// up to three seconds earlier and looked about on their own.
QString WriteRecording(const QTemporaryDir& dir, int n)
{
    TDemoGaze::TPerson person;
    person.Seed = uint32_t(5000 + n);
    person.LeadSeconds = (n * 7 % 31) / 10.0;
    person.GlancesPerMinute = n % 3 * 4;
    person.LossesPerMinute = n % 4 == 3 ? 5 : 0;
    TEyedatWriter writer = TEyedatWriter::ThreeItems(SamplesPerSecond);
    std::vector<std::array<uint32_t, 3>> samples;
    for (const TDemoGaze::TSample& s : TDemoGaze::Generate(TTargetPath::Demo(Seconds), SamplesPerSecond, person))
        samples.push_back({uint32_t(s.horz), uint32_t(s.vert), uint32_t(s.pupil)});
    samples.push_back(samples.back()); // the end record, not kept
    writer.AddSegment(samples);
    const QString file = dir.filePath(QStringLiteral("p%1.eyd").arg(n, 2, 10, QLatin1Char('0')));
    writer.Save(file.toStdString());
    return file;
}

QString WriteList(const QTemporaryDir& dir, int participants)
{
    QByteArray list = "recording,name,video_offset_ms\n";
    for (int n = 0; n < participants; ++n) {
        const QString file = WriteRecording(dir, n);
        list += QStringLiteral("%1,Participant %2,%3\n")
                    .arg(QFileInfo(file).fileName())
                    .arg(n + 1)
                    .arg(n * 7 % 31 * 100)
                    .toUtf8();
    }
    const QString path = dir.filePath("list.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
        throw std::runtime_error("cannot write the list");
    return path;
}

void PrintCost(const char* what, double cpu, double wall)
{
    std::printf("%-52s %8.3f %8.3f\n", what, cpu, wall);
}

void ComparePrograms(const QString& vistrel, const QTemporaryDir& dir, const QString& list, const QString& scene,
                     int participants)
{
    const QStringList common{"--video", scene, "--player-size", "640x480", "--fps", "25", "--codec", "MJPG"};
    const BenchTools::TProcessCost single = BenchTools::BestProcessCost(
        Runs, vistrel, QStringList{"--export", dir.filePath("single.avi"), dir.filePath("p00.eyd")} + common);
    const BenchTools::TProcessCost swarm = BenchTools::BestProcessCost(
        Runs, vistrel, QStringList{"--swarm", dir.filePath("swarm.avi"), "--list", list} + common);
    std::printf("\nWhole processes, 1500 frames of 640 x 480 MJPG:\n%-52s %8s %8s\n", "", "cpu s", "wall s");
    PrintCost("vistrel --export, one participant", single.CpuSeconds, single.WallSeconds);
    const QString what = QStringLiteral("vistrel --swarm, %1 participants").arg(participants);
    PrintCost(qPrintable(what), swarm.CpuSeconds, swarm.WallSeconds);
    std::printf("  %-50s %8.2f %8.2f   target at most %.1f\n", "swarm / export", swarm.CpuSeconds / single.CpuSeconds,
                swarm.WallSeconds / single.WallSeconds, Target);
}

// The drawing of each, over one decoded frame, frame after frame of the minute.
void CompareDrawing(const QString& list, const QString& scene, int participants)
{
    const QSize size(640, 480);
    TGroupSession group;
    group.Open(TExportBatchList::Read(list).Rows(), scene, size);
    TSwarmComposer swarm(group, TEnvironmentSettings(), 300);
    TRecordingSession single;
    TRecordingParameters parameters;
    parameters.EyedatFilename = group.Files()[1];
    single.SetParameters(parameters);
    single.OpenEyedata();
    const TCompositionInput input = single.CompositionInput(TEnvironmentSettings());
    TFrameComposer composer;
    const QImage frame = group.Video().GetFrame(100);
    constexpr int Frames = Seconds * 25;
    const BenchClock::TCost singleCost = BenchClock::BestCost(3, [&] {
        for (int k = 0; k < Frames; ++k) {
            QImage picture = frame;
            composer.DrawEyedat(picture, k * SamplesPerSecond / 25, input, nullptr, false);
        }
    });
    const BenchClock::TCost swarmCost = BenchClock::BestCost(3, [&] {
        for (int k = 0; k < Frames; ++k) {
            QImage picture = frame;
            // Past the video's frames: the picture stays the one decoded.
            swarm.Draw(picture, k * 40, -1);
        }
    });
    std::printf("\nDrawing alone, per frame, over a decoded picture:\n%-52s %8s %8s\n", "", "cpu ms", "wall ms");
    PrintCost("one recording (trail and point)", singleCost.Cpu * 1000 / Frames, singleCost.Wall * 1000 / Frames);
    const QString what = QStringLiteral("%1 participants (trails, points, legend)").arg(participants);
    PrintCost(qPrintable(what), swarmCost.Cpu * 1000 / Frames, swarmCost.Wall * 1000 / Frames);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString vistrel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VISTREL_PLAYER);
    const int participants = argc > 2 ? std::atoi(argv[2]) : 20;
    try {
        QTemporaryDir dir;
        const QString list = WriteList(dir, participants);
        const QString scene = dir.filePath("scene.avi");
        BenchTools::RunFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=640x480:rate=25:duration=%1").arg(Seconds),
                               "-c:v", "mpeg4", "-q:v", "3", scene});
        std::printf("%s, best of %d runs each\n", qPrintable(vistrel), Runs);
        ComparePrograms(vistrel, dir, list, scene, participants);
        CompareDrawing(list, scene, participants);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swarm_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
