// Times `vistrel --export-batch` with two jobs against the same four exports
// run one after another as four `vistrel --export` processes, whole processes
// each: wall time, and processor time of all threads as the kernel counts it.
// How busy each keeps the processors shows whether the codecs' own threads
// already fill both cores when the exports run one after another.
// Usage: batch_bench [VISTREL]   (default: the vistrel built with the bench)
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TTargetPath.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "bench/support/BenchTools.h"

namespace {
using BenchTools::RunProcess;
using BenchTools::TProcessCost;

// The number of rows in the batch list, and the number of single exports run one after another.
constexpr int Exports = 4;
// Both the recording and the scene video last this long.
constexpr int Seconds = 20;
constexpr int SamplesPerSecond = 60;
// Each of the two ways is timed this many times, and the best run is kept.
constexpr int Runs = 2;

// One segment of demo gaze sampled 60 times a second along a Seconds-long target path.
QString WriteRecording(const QTemporaryDir& dir, const QString& name)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(SamplesPerSecond);
    std::vector<std::array<uint32_t, 3>> samples;
    for (const TDemoGaze::TSample& s : TDemoGaze::Generate(TTargetPath::Demo(Seconds), SamplesPerSecond))
        samples.push_back({uint32_t(s.horz), uint32_t(s.vert), uint32_t(s.pupil)});
    writer.AddSegment(samples);
    const QString file = dir.filePath(name);
    writer.Save(file.toStdString());
    return file;
}

// A scene camera's MPEG-4 at 640 x 480, made by the ffmpeg tool.
QString WriteSceneVideo(const QTemporaryDir& dir, const QString& name)
{
    const QString file = dir.filePath(name);
    // Needs the ffmpeg tool. testsrc2 gives a 30 fps pattern lasting Seconds, encoded as MPEG-4 at
    // quality 3.
    BenchTools::RunFfmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=size=640x480:rate=30:duration=%1").arg(Seconds), "-c:v", "mpeg4",
                           "-q:v", "3", file});
    return file;
}

// Recordings[n - 1] and Scenes[n - 1] hold participant n's files; List is the path of the CSV that
// --export-batch reads.
struct TStudy
{
    QStringList Recordings;
    QStringList Scenes;
    QString List;
};

TStudy WriteStudy(const QTemporaryDir& dir, const QString& codec)
{
    TStudy study;
    // For n = 2 and MJPG, the row is "p2.eyd,out-p2.avi,p2-scene.avi,640x480,MJPG". The names are
    // relative, and the files are written into the same directory as the list.
    QByteArray list = "recording,output,video,player_size,codec\n";
    for (int n = 1; n <= Exports; ++n) {
        study.Recordings << WriteRecording(dir, QStringLiteral("p%1.eyd").arg(n));
        study.Scenes << WriteSceneVideo(dir, QStringLiteral("p%1-scene.avi").arg(n));
        list += QStringLiteral("p%1.eyd,out-p%1.avi,p%1-scene.avi,640x480,%2\n").arg(n).arg(codec).toUtf8();
    }
    study.List = dir.filePath("list.csv");
    QFile file(study.List);
    // A short write counts as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
        throw std::runtime_error("cannot write the list");
    return study;
}

// Each single export writes over the same single.avi. Wall and processor seconds are summed over
// the four processes.
TProcessCost OneAfterAnother(const QString& vistrel, const QTemporaryDir& dir, const TStudy& study,
                             const QString& codec)
{
    TProcessCost total;
    for (int n = 0; n < Exports; ++n) {
        const TProcessCost cost =
            RunProcess(vistrel, {"--export", dir.filePath("single.avi"), study.Recordings[n], "--video",
                                 study.Scenes[n], "--player-size", "640x480", "--codec", codec});
        total.WallSeconds += cost.WallSeconds;
        total.CpuSeconds += cost.CpuSeconds;
    }
    return total;
}

void PrintCost(const char* what, const TProcessCost& cost)
{
    std::printf("%-46s %8.2f %8.2f\n", what, cost.CpuSeconds, cost.WallSeconds);
}

void Compare(const QString& vistrel, const QString& codec)
{
    QTemporaryDir dir;
    const TStudy study = WriteStudy(dir, codec);
    std::printf("\n%d exports of %d s over a 640 x 480 MPEG-4 scene, %s:\n", Exports, Seconds, qPrintable(codec));
    std::printf("%-46s %8s %8s\n", "", "cpu s", "wall s");
    const TProcessCost sequential =
        BenchTools::BestCost(Runs, [&] { return OneAfterAnother(vistrel, dir, study, codec); });
    const TProcessCost batch = BenchTools::BestCost(Runs, [&] {
        return RunProcess(vistrel, {"--export-batch", study.List, "-j", "2"});
    });
    PrintCost("4 x vistrel --export, one after another", sequential);
    PrintCost("vistrel --export-batch -j 2", batch);
    // Processor seconds over wall seconds give how many processors were busy on average; for
    // example, 30 s of processor time over 20 s of wall time is 1.5.
    std::printf("  %-44s %8.2f   (one after another: %.2f)\n", "processors kept busy, batch",
                batch.CpuSeconds / batch.WallSeconds, sequential.CpuSeconds / sequential.WallSeconds);
    // A ratio of 0.6 means the batch takes 60% of the time the exports take one after another.
    std::printf("  %-44s %8.2f   target at most 0.6 on two cores\n", "wall time, batch / one after another",
                batch.WallSeconds / sequential.WallSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is made, so the bench runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Line buffering makes each result line appear as soon as it is printed, while the long
    // exports are still running.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The default VISTREL_PLAYER is a path set when the bench is built.
    const QString vistrel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VISTREL_PLAYER);
    try {
        std::printf("%s, best of %d runs each, on %d processors\n", qPrintable(vistrel), Runs,
                    QThread::idealThreadCount());
        Compare(vistrel, QStringLiteral("MJPG"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "batch_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
