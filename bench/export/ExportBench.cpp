// Times `vistrel --export` as a whole process against the ffmpeg tool
// transcoding the same video with the same codec and quality:
//  - scenes: 3,000 frames of test pattern at 480p, 720p and 1080p, an MJPEG
//    camera scene to MJPG and an H.264 one (groups of 250) to H264;
//  - demo: a noisy camera-like MPEG-4 scene at 640 x 480, 20 s to H264, beside
//    the same export of a clean pattern;
//  - trail: the draw-all trail at either end of a one-hour recording against
//    the default trail, with thin and wide lines.
// Processor time is what each process's threads used, as the kernel counts it
// at its end; ours and ffmpeg's run in alternating pairs, and the least of each
// counts. Wall time and peak memory go beside.
// Usage: export_bench [VISTREL] [scenes] [demo] [trail] [480p|720p|1080p]... [MJPG|H264]...
//        (default: all parts, all sizes and codecs of the scenes, with the
//        vistrel built with the bench; a size or a codec named keeps the scenes
//        to those, one row at a time on a busy machine)
#include "core/TSettingsFile.h"
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TDemoScene.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "bench/support/BenchTools.h"

namespace {
using BenchTools::BestProcessCost;
using BenchTools::RunProcess;
using BenchTools::TProcessCost;

constexpr int SceneFrameRate = 25;
constexpr int SceneFrames = 3000;
constexpr int SamplesPerSecond = 60;
constexpr int DemoSeconds = 20;
constexpr int HourSeconds = 3600;
constexpr int Runs = 3;
constexpr double TimeTarget = 1.1;
constexpr double MemoryTargetMegabytes = 64;
// "High" (8000) is q-scale 31 - 0.8 x 30 = 7 for the q-scale encoders and a
// crf of 51 x (1 - 0.8) = 10.2 for libx264.
const QString Quality = QStringLiteral("High");
const QStringList FfmpegMjpeg = {"-c:v", "mjpeg", "-q:v", "7"};
const QStringList FfmpegH264 = {"-c:v", "libx264", "-crf", "10.2"};

QString SizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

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

// The test pattern as a camera stores it: MJPEG in full-range 4:2:0, or H.264
// in groups of 250 frames.
QString WritePattern(const QTemporaryDir& dir, QSize size, const QStringList& codec, const QString& name,
                     int frames = SceneFrames)
{
    const QString file = dir.filePath(name);
    BenchTools::RunFfmpeg(QStringList{"-f", "lavfi", "-i",
                                      QStringLiteral("testsrc2=size=%1:rate=%2").arg(SizeText(size)).arg(SceneFrameRate),
                                      "-frames:v", QString::number(frames)} +
                          codec + QStringList{file});
    return file;
}

const QStringList MjpegCamera = {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p"};
const QStringList H264Camera = {"-c:v",         "libx264", "-g", "250", "-keyint_min", "250", "-sc_threshold", "0",
                                "-pix_fmt",     "yuv420p"};
const QStringList Mpeg4Camera = {"-c:v", "mpeg4", "-q:v", "3", "-pix_fmt", "yuv420p"};

// The demo scene as a head-worn camera films it: the view sways with the head,
// the sensor adds noise, and the camera stores MPEG-4 in 4:2:0.
QString WriteNoisyScene(const QTemporaryDir& dir, QSize size, int seconds)
{
    constexpr int Margin = 24;
    const TTargetPath path = TTargetPath::Demo(seconds);
    const QImage wide = TDemoScene::Background(path, size + QSize(2 * Margin, 2 * Margin));
    const QString file = dir.filePath("noisy.avi");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", SizeText(size),
                                       "-r", QString::number(SceneFrameRate), "-i", "-", "-vf", "noise=alls=4:allf=t"} +
                               Mpeg4Camera + QStringList{file});
    if (!ffmpeg.waitForStarted())
        throw std::runtime_error("cannot start ffmpeg");
    for (int n = 0; n < seconds * SceneFrameRate; ++n) {
        const double t = double(n) / SceneFrameRate;
        const QPoint sway(Margin + int(std::lrint(18 * std::sin(t * 0.9))),
                          Margin + int(std::lrint(12 * std::sin(t * 0.6))));
        QImage frame = wide.copy(QRect(sway, size));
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

QString WriteScenePicture(const QTemporaryDir& dir, QSize size)
{
    const QString file = dir.filePath("scene.png");
    if (!TDemoScene::Background(TTargetPath::Demo(HourSeconds), size).save(file))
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

// The span of `frames` output frames at the scene's rate, from `startSeconds`.
QString Range(int startSeconds, int frames)
{
    const qint64 start = qint64(startSeconds) * 1000;
    return QStringLiteral("%1-%2").arg(start).arg(start + qint64(frames - 1) * 1000 / SceneFrameRate);
}

void PrintCostHeader()
{
    std::printf("%-48s %8s %8s %8s\n", "", "cpu s", "wall s", "peak MB");
}

void PrintCost(const QString& what, const TProcessCost& cost)
{
    std::printf("%-48s %8.2f %8.2f %8.1f\n", qPrintable(what), cost.CpuSeconds, cost.WallSeconds, cost.PeakMegabytes);
}

void PrintRatio(const char* what, double ratio, const QString& target)
{
    std::printf("  %-46s %8.2f   target %s\n", what, ratio, qPrintable(target));
}

struct TPair
{
    TProcessCost Ours;
    TProcessCost Ffmpeg;
};

// Ours and ffmpeg's one after the other, so that a busy spell on the machine
// falls on both alike.
TPair RunPairs(const QString& program, const QStringList& ours, const QStringList& ffmpeg)
{
    TPair best{BenchTools::NoCostYet, BenchTools::NoCostYet};
    for (int run = 0; run < Runs; ++run) {
        BenchTools::KeepBest(best.Ours, RunProcess(program, ours));
        BenchTools::KeepBest(best.Ffmpeg, RunProcess("ffmpeg", QStringList{"-v", "error", "-y"} + ffmpeg));
    }
    return best;
}

struct TTranscode
{
    QString Name;
    QString Scene;
    QString Recording;
    QSize Size;
    int Frames;
    const char* FourCC;
    QStringList FfmpegCodec;
};

void CompareWithFfmpeg(const QString& program, const TTranscode& t, const QString& output)
{
    const TPair pair =
        RunPairs(program,
                 {"--export", output, t.Recording, "--video", t.Scene, "--player-size", SizeText(t.Size), "--range",
                  Range(0, t.Frames), "--fps", QString::number(SceneFrameRate), "--codec", t.FourCC, "--quality",
                  Quality},
                 QStringList{"-i", t.Scene, "-frames:v", QString::number(t.Frames)} + t.FfmpegCodec +
                     QStringList{output});
    PrintCost(QStringLiteral("vistrel --export, %1 %2").arg(t.Name, t.FourCC), pair.Ours);
    PrintCost(QStringLiteral("ffmpeg %1").arg(t.FfmpegCodec.join(' ')), pair.Ffmpeg);
    PrintRatio("processor time, export / ffmpeg", pair.Ours.CpuSeconds / pair.Ffmpeg.CpuSeconds,
               QString::number(TimeTarget));
    PrintRatio("wall time, export / ffmpeg", pair.Ours.WallSeconds / pair.Ffmpeg.WallSeconds, "none");
    PrintRatio("peak memory, export - ffmpeg (MB)", pair.Ours.PeakMegabytes - pair.Ffmpeg.PeakMegabytes,
               QStringLiteral("at most %1").arg(MemoryTargetMegabytes));
}

// The scenes' rows to run: all, or those of the sizes and codecs named.
struct TSceneRows
{
    QStringList Sizes;
    QStringList Codecs;

    bool Has(const QString& size, const char* codec) const
    {
        return (Sizes.isEmpty() || Sizes.contains(size)) && (Codecs.isEmpty() || Codecs.contains(codec));
    }
};

void CompareScenes(const QString& program, const QTemporaryDir& dir, const QString& output, const TSceneRows& rows)
{
    const QString recording = WriteRecording(dir, "scenes.eyd", double(SceneFrames) / SceneFrameRate + 1);
    std::printf("\n%d frames of test pattern at %d fps, against ffmpeg transcoding them:\n", SceneFrames,
                SceneFrameRate);
    PrintCostHeader();
    for (const QSize size : {QSize(640, 480), QSize(1280, 720), QSize(1920, 1080)}) {
        const QString name = QStringLiteral("%1p").arg(size.height());
        if (rows.Has(name, "MJPG")) {
            const QString mjpeg = WritePattern(dir, size, MjpegCamera, "scene-mjpeg.avi");
            CompareWithFfmpeg(program, {name + " MJPEG", mjpeg, recording, size, SceneFrames, "MJPG", FfmpegMjpeg},
                              output);
            QFile::remove(mjpeg);
        }
        if (rows.Has(name, "H264")) {
            const QString h264 = WritePattern(dir, size, H264Camera, "scene-h264.avi");
            CompareWithFfmpeg(program, {name + " H.264", h264, recording, size, SceneFrames, "H264", FfmpegH264},
                              output);
            QFile::remove(h264);
        }
    }
}

// A noisy scene costs the encoder more bits than a clean one; either export
// should cost what ffmpeg's transcode of the same scene costs.
void CompareDemo(const QString& program, const QTemporaryDir& dir, const QString& output)
{
    const QSize size(640, 480);
    const int frames = DemoSeconds * SceneFrameRate;
    const QString recording = WriteRecording(dir, "demo.eyd", DemoSeconds + 1);
    std::printf("\n%d s of MPEG-4 at 640x480 to H264, quality High, against ffmpeg:\n", DemoSeconds);
    PrintCostHeader();
    CompareWithFfmpeg(program, {"noisy demo scene", WriteNoisyScene(dir, size, DemoSeconds), recording, size, frames,
                                "H264", FfmpegH264},
                      output);
    CompareWithFfmpeg(program,
                      {"clean pattern", WritePattern(dir, size, Mpeg4Camera, "clean.avi", frames), recording, size,
                       frames, "H264", FfmpegH264},
                      output);
}

void CompareDrawAll(const QString& vistrel, const QTemporaryDir& dir, const QString& output)
{
    const QSize size(640, 480);
    const QString picture = WriteScenePicture(dir, size);
    const QString hour = WriteRecording(dir, "hour.eyd", HourSeconds);
    const int frames = 60 * SceneFrameRate;
    auto exportMinute = [&](const QString& program, int startSeconds) {
        return BestProcessCost(Runs, program,
                               {"--export", output, hour, "--picture", picture, "--player-size", SizeText(size),
                                "--range", Range(startSeconds, frames), "--fps", QString::number(SceneFrameRate),
                                "--codec", "MJPG", "--quality", Quality});
    };
    for (const int width : {1, 4}) {
        TEnvironmentSettings trail;
        trail.LineWidth = width;
        TEnvironmentSettings all = trail;
        all.DrawAll = true;
        const QString folder = QStringLiteral("width%1").arg(width);
        const QString trailProgram = InstallProgram(vistrel, dir.filePath(folder + "/trail"), trail);
        const QString allProgram = InstallProgram(vistrel, dir.filePath(folder + "/all"), all);
        std::printf("\nOne-hour recording over its scene picture, MJPG, one minute (%d frames), lines %d px wide:\n",
                    frames, width);
        PrintCostHeader();
        const TProcessCost trailEnd = exportMinute(trailProgram, HourSeconds - 60);
        const TProcessCost allStart = exportMinute(allProgram, 0);
        const TProcessCost allEnd = exportMinute(allProgram, HourSeconds - 60);
        PrintCost("default 2 s trail, last minute", trailEnd);
        PrintCost("draw all, first minute", allStart);
        PrintCost("draw all, last minute", allEnd);
        PrintRatio("draw all / default trail, last minute", allEnd.CpuSeconds / trailEnd.CpuSeconds, "at most 1.3");
        PrintRatio("draw all, last minute / first minute", allEnd.CpuSeconds / allStart.CpuSeconds, "flat (about 1)");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Each row shows as soon as it is measured: a run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList parts = {"scenes", "demo", "trail"};
    const QStringList sizes = {"480p", "720p", "1080p"};
    const QStringList codecs = {"MJPG", "H264"};
    QStringList chosen;
    TSceneRows rows;
    QString vistrel = QStringLiteral(VISTREL_PLAYER);
    for (const QString& argument : application.arguments().mid(1)) {
        if (parts.contains(argument))
            chosen.append(argument);
        else if (sizes.contains(argument))
            rows.Sizes.append(argument);
        else if (codecs.contains(argument))
            rows.Codecs.append(argument);
        else
            vistrel = argument;
    }
    if (chosen.isEmpty())
        chosen = parts;
    try {
        QTemporaryDir dir;
        const QString output = dir.filePath("out.avi");
        const QString program = InstallProgram(vistrel, dir.filePath("default"), TEnvironmentSettings());
        std::printf("%s, %d runs each, in pairs with ffmpeg's\n", qPrintable(vistrel), Runs);
        if (chosen.contains("scenes"))
            CompareScenes(program, dir, output, rows);
        if (chosen.contains("demo"))
            CompareDemo(program, dir, output);
        if (chosen.contains("trail"))
            CompareDrawAll(vistrel, dir, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
