// Times `vistrel --export` as a whole process: over a camera-like scene video
// against the ffmpeg tool transcoding the same video with the same codec and
// quality, and with the draw-all trail at either end of a one-hour recording
// against the default trail. Processor time is what each process's threads
// used, as the kernel counts it at its end; wall time and peak memory go beside.
// Usage: export_bench [VISTREL]   (default: the vistrel built with the bench)
#include "core/TSettingsFile.h"
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TDemoScene.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "bench/support/BenchTools.h"

namespace {
using BenchTools::BestProcessCost;
using BenchTools::TProcessCost;

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int FrameRate = 30;
constexpr int SamplesPerSecond = 60;
constexpr int SceneSeconds = 60; // 1800 video frames
constexpr int HourSeconds = 3600;
constexpr int Runs = 3;
// "High" (8000) is q-scale 31 - 0.8 x 30 = 7 for the q-scale encoders and a
// crf of 51 x (1 - 0.8) = 10.2 for libx264.
const QString Quality = QStringLiteral("High");

// The demo gaze over `seconds` of the demo target's path.
QString WriteRecording(const QTemporaryDir& dir, const QString& name, double seconds)
{
    const TTargetPath path = TTargetPath::Demo(seconds);
    TEyedatWriter writer = TEyedatWriter::ThreeItems(SamplesPerSecond);
    std::vector<std::array<uint32_t, 3>> samples;
    for (const TDemoGaze::TSample& s : TDemoGaze::Generate(path, SamplesPerSecond))
        samples.push_back({uint32_t(s.horz), uint32_t(s.vert), uint32_t(s.pupil)});
    samples.push_back(samples.back());
    writer.AddSegment(samples);
    const QString file = dir.filePath(name);
    writer.Save(file.toStdString());
    return file;
}

// The scene as a head-worn camera films it: the view sways with the head, the
// sensor adds noise, and the camera stores MPEG-4 in 4:2:0 (yuv420p).
QString WriteSceneVideo(const QTemporaryDir& dir)
{
    constexpr int Margin = 24;
    const TTargetPath path = TTargetPath::Demo(SceneSeconds);
    const QImage wide = TDemoScene::Background(path, QSize(Width + 2 * Margin, Height + 2 * Margin));
    const QString file = dir.filePath("scene.avi");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v",
                            "error",
                            "-y",
                            "-f",
                            "rawvideo",
                            "-pix_fmt",
                            "bgra",
                            "-s",
                            QStringLiteral("%1x%2").arg(Width).arg(Height),
                            "-r",
                            QString::number(FrameRate),
                            "-i",
                            "-",
                            "-vf",
                            "noise=alls=4:allf=t",
                            "-c:v",
                            "mpeg4",
                            "-q:v",
                            "3",
                            "-pix_fmt",
                            "yuv420p",
                            file});
    if (!ffmpeg.waitForStarted())
        throw std::runtime_error("cannot start ffmpeg");
    for (int n = 0; n < SceneSeconds * FrameRate; ++n) {
        const double t = double(n) / FrameRate;
        const QPoint sway(Margin + int(std::lrint(18 * std::sin(t * 0.9))),
                          Margin + int(std::lrint(12 * std::sin(t * 0.6))));
        QImage frame = wide.copy(QRect(sway, QSize(Width, Height)));
        TDemoScene::DrawTarget(frame, path, t);
        ffmpeg.write(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
        while (ffmpeg.bytesToWrite() > 0)
            ffmpeg.waitForBytesWritten(-1);
    }
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    return file;
}

QString WriteScenePicture(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("scene.png");
    if (!TDemoScene::Background(TTargetPath::Demo(HourSeconds), QSize(Width, Height)).save(file))
        throw std::runtime_error("cannot write the scene picture");
    return file;
}

// A copy of the program beside a settings file of its own, which is where it reads them.
QString InstallProgram(const QString& vistrel, const QString& folder, const TEnvironmentSettings& settings)
{
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath("vistrel");
    if (!QFile::copy(vistrel, program))
        throw std::runtime_error("cannot copy " + vistrel.toStdString());
    TSettingsFile(TSettingsFile::PathIn(folder)).Write(settings, TMrudList());
    return program;
}

QString Range(int startSeconds, int endSeconds)
{
    return QStringLiteral("%1-%2").arg(qint64(startSeconds) * 1000).arg(qint64(endSeconds) * 1000);
}

int FramesOf(int seconds)
{
    return seconds * FrameRate + 1;
}

void PrintCostHeader()
{
    std::printf("%-44s %8s %8s %8s\n", "", "cpu s", "wall s", "peak MB");
}

void PrintCost(const char* what, const TProcessCost& cost)
{
    std::printf("%-44s %8.2f %8.2f %8.1f\n", what, cost.CpuSeconds, cost.WallSeconds, cost.PeakMegabytes);
}

void PrintRatio(const char* what, double ratio, const char* target)
{
    std::printf("  %-42s %8.2f   target %s\n", what, ratio, target);
}

void CompareWithFfmpeg(const QString& program, const QString& recording, const QString& scene, const QString& output)
{
    struct TCodec
    {
        const char* Name;
        const char* FourCC;
        QStringList FfmpegArguments;
        const char* RealTimeTarget;
    };
    const TCodec codecs[] = {
        {"MJPG", "MJPG", {"-c:v", "mjpeg", "-q:v", "7"}, "at least 20"},
        {"H264", "H264", {"-c:v", "libx264", "-crf", "10.2"}, "none"},
    };
    std::printf("\n%d s of scene video at %d x %d, %d fps (%d frames), against ffmpeg transcoding it:\n", SceneSeconds,
                Width, Height, FrameRate, FramesOf(SceneSeconds));
    PrintCostHeader();
    for (const TCodec& codec : codecs) {
        const TProcessCost ours =
            BestProcessCost(Runs, program,
                            {"--export", output, recording, "--video", scene, "--player-size",
                             QStringLiteral("%1x%2").arg(Width).arg(Height), "--range", Range(0, SceneSeconds), "--fps",
                             QString::number(FrameRate), "--codec", codec.FourCC, "--quality", Quality});
        const TProcessCost ffmpeg = BestProcessCost(Runs, "ffmpeg",
                                                    QStringList{"-v", "error", "-y", "-i", scene} +
                                                        codec.FfmpegArguments + QStringList{output});
        PrintCost(qPrintable(QStringLiteral("vistrel --export, %1").arg(codec.Name)), ours);
        PrintCost(qPrintable(QStringLiteral("ffmpeg %1").arg(codec.FfmpegArguments.join(' '))), ffmpeg);
        PrintRatio("processor time, export / ffmpeg", ours.CpuSeconds / ffmpeg.CpuSeconds, "at most 1.15");
        PrintRatio("export speed, x real time", SceneSeconds / ours.WallSeconds, codec.RealTimeTarget);
    }
}

void CompareDrawAll(const QString& vistrel, const QTemporaryDir& dir, const QString& picture, const QString& output)
{
    const QString hour = WriteRecording(dir, "hour.eyd", HourSeconds);
    TEnvironmentSettings trail;
    TEnvironmentSettings all;
    all.DrawAll = true;
    const QString trailProgram = InstallProgram(vistrel, dir.filePath("trail"), trail);
    const QString allProgram = InstallProgram(vistrel, dir.filePath("all"), all);
    auto exportMinute = [&](const QString& program, int startSeconds, int runs) {
        return BestProcessCost(runs, program,
                               {"--export", output, hour, "--picture", picture, "--player-size",
                                QStringLiteral("%1x%2").arg(Width).arg(Height), "--range",
                                Range(startSeconds, startSeconds + 60), "--codec", "MJPG", "--quality", Quality});
    };
    std::printf("\nOne-hour recording over its scene picture, MJPG, one minute (%d frames) at either end:\n",
                FramesOf(60));
    PrintCostHeader();
    const TProcessCost trailEnd = exportMinute(trailProgram, HourSeconds - 60, Runs);
    const TProcessCost allStart = exportMinute(allProgram, 0, Runs);
    const TProcessCost allEnd = exportMinute(allProgram, HourSeconds - 60, Runs);
    PrintCost("default 2 s trail, last minute", trailEnd);
    PrintCost("draw all, first minute", allStart);
    PrintCost("draw all, last minute", allEnd);
    PrintRatio("draw all / default trail, first minute", allStart.CpuSeconds / trailEnd.CpuSeconds, "at most 1.3");
    PrintRatio("draw all / default trail, last minute", allEnd.CpuSeconds / trailEnd.CpuSeconds, "at most 1.3");
    PrintRatio("draw all, last minute / first minute", allEnd.CpuSeconds / allStart.CpuSeconds, "flat (about 1)");

    std::printf("\nThe whole hour (%d frames), default trail, MJPG, once:\n", FramesOf(HourSeconds));
    PrintCostHeader();
    const TProcessCost wholeHour =
        BestProcessCost(1, trailProgram,
                        {"--export", output, hour, "--picture", picture, "--player-size",
                         QStringLiteral("%1x%2").arg(Width).arg(Height), "--codec", "MJPG", "--quality", Quality});
    PrintCost("default 2 s trail, whole hour", wholeHour);
    PrintRatio("peak memory, hour / last minute", wholeHour.PeakMegabytes / trailEnd.PeakMegabytes, "flat (about 1)");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Each row shows as soon as it is measured: a run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString vistrel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VISTREL_PLAYER);
    try {
        QTemporaryDir dir;
        const QString recording = WriteRecording(dir, "scene.eyd", SceneSeconds);
        const QString scene = WriteSceneVideo(dir);
        const QString picture = WriteScenePicture(dir);
        const QString output = dir.filePath("out.avi");
        const QString program = InstallProgram(vistrel, dir.filePath("default"), TEnvironmentSettings());
        std::printf("%s, best of %d whole processes each\n", qPrintable(vistrel), Runs);
        CompareWithFfmpeg(program, recording, scene, output);
        CompareDrawAll(vistrel, dir, picture, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
