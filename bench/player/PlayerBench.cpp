// One playback tick (composition into the player picture, then display in the
// picture control) beside decoding the same video frame alone, and the lag of the
// shown time behind the clock while the demo recording plays.
// Usage: player_bench [DEMO_DIR]   all rows, and the demo playback when given
//        player_bench --window     the window's tick alone (for perf or callgrind)
//        player_bench --hour       memory over an hour of playback
//        player_bench --speeds     1080p H.264 played at 1x, 2x and 4x: ticks on time
//        player_bench --memory     peak memory of playing and stepping through 640x480 video
#include "bench/support/BenchTools.h"
#include "core/TFrameComposer.h"
#include "core/TScaledClock.h"
#include "core/TSettingsFile.h"
#include "eyedata/TEyedatContainer.h"
#include "player/TCommandLineOptions.h"
#include "player/TImage32.h"
#include "player/TMainForm.h"
#include "tests/player/TMainFormProbe.h"
#include "tests/support/TEyedatWriter.h"
#include "timeline/TThreadedTimer.h"
#include "timeline/TTimeRuler.h"
#include "video/TAviReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {
constexpr int Rate = 60;
constexpr int HourSamples = 3600 * Rate;

double MedianMs(int runs, const std::function<void(int)>& step)
{
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        clock.start();
        step(run);
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
    return ms[runs / 2];
}

// An hour of gaze wandering over the tracker's 260 x 240 space.
QString WriteHour(const QString& path)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(Rate);
    std::vector<std::array<uint32_t, 3>> samples;
    for (int k = 0; k <= HourSamples; ++k)
        samples.push_back({uint32_t(130 + 120 * std::sin(k * 0.013)), uint32_t(120 + 110 * std::cos(k * 0.007)),
                           uint32_t(40 + k % 30)});
    writer.AddSegment(samples);
    writer.Save(path.toStdString());
    return path;
}

// 4:2:0, as scene cameras write it.
QString WriteVideo(const QString& path, QSize size, int frames = 100)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QString("testsrc=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), "-frames:v",
                            QString::number(frames), "-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "3", path});
    ffmpeg.waitForFinished(120000);
    return path;
}

struct TTickSetup
{
    QSize Player;
    bool Video;
    bool DrawAll;
};

void PrintTicks(const QTemporaryDir& dir)
{
    TEyedatContainer eyedata;
    eyedata.Open(WriteHour(dir.filePath("hour.eyd")).toStdString());
    std::printf("%-34s %12s %12s %8s\n", "one tick (median of 200)", "decode ms", "tick ms", "ratio");
    for (const QSize player : {QSize(640, 480), QSize(1600, 1200)}) {
        eyedata.ScaleEyedata(260, 240, player.width(), player.height());
        TAviReader video;
        // Every tick decodes, as it does over a video longer than the reader keeps.
        video.SetCacheWindow(TFrameCache::NoPictures);
        video.Open(WriteVideo(dir.filePath(QString("scene%1.avi").arg(player.width())), player));
        QImage still(player, QImage::Format_RGB32);
        still.fill(Qt::darkCyan);
        TImage32 control;
        control.resize(player);
        control.show();
        QImage picture(player, QImage::Format_RGB32);
        QImage indicator(22, 22, QImage::Format_RGB32);
        TFrameComposer composer;

        const double decode = MedianMs(200, [&](int run) { video.GetFrame(uint32_t(run % video.FrameCount())); });
        for (const TTickSetup setup : {TTickSetup{player, false, false}, TTickSetup{player, true, false},
                                       TTickSetup{player, false, true}, TTickSetup{player, true, true}}) {
            TCompositionInput input;
            input.Eyedata = &eyedata;
            input.Calibration = {0, 0, player.width(), player.height()};
            input.Settings.DrawAll = setup.DrawAll;
            input.Picture = setup.Video ? nullptr : &still;
            input.Video = setup.Video ? &video : nullptr;
            // Near the end of the hour, so draw-all draws nearly every sample.
            const int first = HourSamples - 400;
            const double tick = MedianMs(200, [&](int run) {
                composer.DrawBackground(picture, run % video.FrameCount(), input);
                composer.DrawEyedat(picture, first + run, input, &indicator, true);
                control.SetBitmap(picture);
                control.repaint();
            });
            const QString name = QString("%1x%2 %3, %4")
                                     .arg(player.width())
                                     .arg(player.height())
                                     .arg(setup.Video ? "MJPEG video" : "still picture")
                                     .arg(setup.DrawAll ? "draw-all 1 h" : "2 s trail");
            std::printf("%-34s %12.3f %12.3f %8.2f\n", qPrintable(name), decode, tick, tick / decode);
        }
    }
}

// The window's whole tick over a 640 x 480 MJPEG video, paused and stepping on:
// the composition, the status bar, the ruler and their repaints, against
// decoding the same frames alone. Each side runs between a zeroing and a dump
// of callgrind's counts, which do nothing outside valgrind; the counts cover
// every thread, the reader's worker that decodes ahead included.
struct TWindowTickCost
{
    BenchTools::TTimes Decode;
    BenchTools::TTimes Tick;
};

QString WindowTickVideo(const QDir& dir, int ticks)
{
    const QString avi = dir.filePath(QString("scene640x%1.avi").arg(ticks));
    if (!QFile::exists(dir.filePath("hour.eyd")))
        WriteHour(dir.filePath("hour.eyd"));
    if (!QFile::exists(avi))
        WriteVideo(avi, {640, 480}, ticks + 1);
    return avi;
}

TWindowTickCost MeasureWindowTick(const QDir& dir, int ticks)
{
    // Each frame is met once on both sides, as in playback: the readers keep what
    // they decode, so a frame met again would cost nothing.
    const QString avi = WindowTickVideo(dir, ticks);
    TWindowTickCost cost;
    {
        TAviReader video; // closed before the window opens its own
        video.Open(avi);
        video.GetFrame(0);
        CALLGRIND_ZERO_STATS;
        cost.Decode = BenchTools::Measure([&] {
            for (int run = 0; run < ticks; ++run)
                video.GetFrame(uint32_t(run + 1));
        });
        CALLGRIND_DUMP_STATS_AT("decode");
    }

    TMainForm form(dir.path());
    form.ScreenSize = [] { return QSize(1920, 1200); };
    form.show();
    form.FormActivate();
    form.OpenFromCommandLine(TCommandLineOptions::Parse(
        {dir.filePath("hour.eyd"), "--video", avi, "--eyedat-size", "260x240", "--player-size", "640x480"}));
    const TMainFormProbe probe(form);
    QCoreApplication::processEvents();
    CALLGRIND_ZERO_STATS;
    // One video frame (40 ms) per step, so every step decodes the next frame.
    cost.Tick = BenchTools::Measure([&] {
        for (int run = 0; run < ticks; ++run) {
            probe.Playback.SetCurrentTime(40 * (run + 1));
            QCoreApplication::processEvents();
        }
    });
    CALLGRIND_DUMP_STATS_AT("tick");
    return cost;
}

// The instructions of each dump of a callgrind run, in order; none without valgrind.
std::vector<double> CallgrindDumps(const QString& out)
{
    std::vector<double> totals;
    for (int part = 1;; ++part) {
        QFile file(QString("%1.%2").arg(out).arg(part));
        if (!file.open(QIODevice::ReadOnly))
            return totals;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("totals: "))
                totals.push_back(line.mid(8).trimmed().split(' ').value(0).toDouble());
    }
}

// Processor and wall time here, then instructions in a fresh process under
// callgrind, which a busy machine does not change.
void PrintWindowTick(const QTemporaryDir& dir)
{
    constexpr int Ticks = 1000;
    constexpr int CountedTicks = 250;
    constexpr double Target = 1.30;
    const TWindowTickCost cost = MeasureWindowTick(QDir(dir.path()), Ticks);
    WindowTickVideo(QDir(dir.path()), CountedTicks);
    std::printf("%-34s %12s %12s %8s\n", "640x480 window tick, 2 s trail", "decode", "tick", "ratio");
    std::printf("%-34s %12.3f %12.3f %8.2f\n", "  processor ms a frame", cost.Decode.Processor / Ticks,
                cost.Tick.Processor / Ticks, cost.Tick.Processor / cost.Decode.Processor);
    std::printf("%-34s %12.3f %12.3f %8.2f\n", "  wall ms a frame", cost.Decode.Wall / Ticks, cost.Tick.Wall / Ticks,
                cost.Tick.Wall / cost.Decode.Wall);

    const QString out = dir.filePath("window.callgrind");
    QProcess valgrind;
    valgrind.start("valgrind", {"--tool=callgrind", "--callgrind-out-file=" + out,
                                QCoreApplication::applicationFilePath(), "--window-counted", dir.path(),
                                QString::number(CountedTicks)});
    const bool ran = valgrind.waitForFinished(-1) && valgrind.exitCode() == 0;
    const std::vector<double> dumps = CallgrindDumps(out);
    if (!ran || dumps.size() < 2) {
        std::printf("  instructions: callgrind did not run (is valgrind installed?)\n");
        return;
    }
    const double ratio = dumps[1] / dumps[0];
    std::printf("%-34s %12.2f %12.2f %8.2f   target %.2f, %s\n", "  M instructions a frame (callgrind)",
                dumps[0] / CountedTicks / 1e6, dumps[1] / CountedTicks / 1e6, ratio, Target,
                ratio <= Target ? "met" : "MISSED");
}

long StatusKiB(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The window plays through an hour of eye data, with the trail of each setting,
// over a one-minute video whose last picture stays; its memory is read every ten
// minutes. The ruler steps 100 ms a tick, so the hour takes a few minutes.
void PrintHourMemory(const QTemporaryDir& dir)
{
    const QString avi = dir.filePath("scene640minute.avi");
    if (!QFile::exists(dir.filePath("hour.eyd")))
        WriteHour(dir.filePath("hour.eyd"));
    WriteVideo(avi, {640, 480}, 1500);
    std::printf("\nan hour of playback, 640x480 over a one-minute MJPEG video: resident MiB every 10 minutes\n");
    for (const bool drawAll : {false, true}) {
        TEnvironmentSettings settings;
        settings.DrawAll = drawAll;
        TSettingsFile(TSettingsFile::PathIn(dir.path())).Write(settings, TMrudList());
        TMainForm form(dir.path());
        form.show();
        form.FormActivate();
        form.OpenFromCommandLine(TCommandLineOptions::Parse(
            {dir.filePath("hour.eyd"), "--video", avi, "--eyedat-size", "260x240", "--player-size", "640x480"}));
        const TMainFormProbe probe(form);
        std::printf("%-12s", drawAll ? "draw-all" : "2 s trail");
        for (int time = 0; time <= 3600 * 1000; time += 100) {
            probe.Playback.SetCurrentTime(time);
            QCoreApplication::processEvents();
            if (time % (600 * 1000) == 0)
                std::printf(" %7.1f", StatusKiB("VmRSS:") / 1024.0);
        }
        std::printf("   peak %.1f\n", StatusKiB("VmHWM:") / 1024.0);
    }
}

// Paints the watched control itself, so that the moment its picture is up is known.
class TPaintWatch : public QObject
{
public:
    TPaintWatch(QWidget* control, std::function<void()> painted) : FPainted(std::move(painted))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // QObject::event reaches the control's own handler without the filters.
        watched->event(event);
        FPainted();
        return true;
    }

private:
    std::function<void()> FPainted;
};

// H.264 in the groups of 250 frames the ffmpeg tool writes by default.
QString WriteLongGroups(const QString& path, QSize size, int frames)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QString("testsrc2=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), "-frames:v",
                            QString::number(frames), "-c:v", "libx264", "-g", "250", "-keyint_min", "250",
                            "-sc_threshold", "0", "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(600000);
    return path;
}

void OpenInWindow(TMainForm& form, const QTemporaryDir& dir, const QString& avi, QSize player)
{
    if (!QFile::exists(dir.filePath("hour.eyd")))
        WriteHour(dir.filePath("hour.eyd"));
    form.ScreenSize = [] { return QSize(1920, 1200); };
    form.show();
    form.FormActivate();
    form.OpenFromCommandLine(TCommandLineOptions::Parse({dir.filePath("hour.eyd"), "--video", avi, "--eyedat-size",
                                                         "260x240", "--player-size",
                                                         QString("%1x%2").arg(player.width()).arg(player.height())}));
    QCoreApplication::processEvents();
}

void PlayFor(const TMainFormProbe& probe, int milliseconds)
{
    probe.PlayAction->trigger();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.PlayAction->trigger();
}

// The machine's load over the last minute, as the kernel counts it.
double LoadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// The window plays 1080p H.264 through its own timer at 1x, 2x and 4x. A tick is
// on time when its picture is painted within one timer interval of the clock
// reaching the time it shows; a tick whose picture is never painted is not.
// Other work on a shared machine takes that share down, so beside it stand the
// machine's load and what depends little on it: the processor time of every
// thread of the player for each frame of video played, against the time a frame
// lasts at that speed. Up to 1 the work fits in one processor's time. (A busy
// machine lengthens the ticks, and fewer ticks compose fewer pictures.)
void PrintSpeeds(const QTemporaryDir& dir)
{
    constexpr int Seconds = 10;
    constexpr int IntervalMs = 20;
    constexpr double FrameMs = 40; // 25 frames a second
    constexpr int DecodedFrames = 250;
    const QSize size(1920, 1080);
    const QString avi = WriteLongGroups(dir.filePath("scene1080.avi"), size, 1500);
    {
        TAviReader video;
        video.Open(avi);
        video.GetFrame(0);
        const BenchTools::TTimes decode = BenchTools::Measure([&] {
            for (int frame = 1; frame <= DecodedFrames; ++frame)
                video.GetFrame(uint32_t(frame));
        });
        std::printf("1080p H.264 (groups of 250) decoded alone, %d frames in order, each made a picture: %.2f ms "
                    "processor a frame "
                    "(%.2f wall); a frame lasts %.0f ms at 4x\n",
                    DecodedFrames, decode.Processor / DecodedFrames, decode.Wall / DecodedFrames, FrameMs / 4);
    }
    TMainForm form(dir.path());
    OpenInWindow(form, dir, avi, size);
    const TMainFormProbe probe(form);
    double speed = 1;
    int ticks = 0;
    std::vector<double> lags;
    QObject::connect(probe.Timer, &TThreadedTimer::Timer, &form, [&ticks] { ++ticks; });
    const TPaintWatch watch(probe.Image32, [&] {
        if (probe.Timer->Enabled())
            lags.push_back((probe.Playback.ClockTime() - probe.Playback.CurrentTime()) / speed);
    });
    std::printf("played %d s at each speed, player picture %dx%d, timer %d ms\n", Seconds, size.width(), size.height(),
                IntervalMs);
    std::printf("%-6s %6s %8s %10s %9s %9s %12s %8s %12s %10s %8s %9s   target\n", "speed", "ticks", "painted",
                "on time %", "mean lag", "max lag", "cpu ms/tick", "frames", "cpu ms/frame", "frame ms", "share",
                "load");
    for (const double wanted : {1.0, 2.0, 4.0}) {
        speed = wanted;
        probe.SpeedActions[std::size_t(*TScaledClock::SpeedIndexOf(speed))]->trigger();
        probe.StartAction->trigger();
        QCoreApplication::processEvents();
        ticks = 0;
        lags.clear();
        const int start = probe.Playback.ClockTime();
        const double loadBefore = LoadAverage();
        const BenchTools::TTimes played = BenchTools::Measure([&] { PlayFor(probe, Seconds * 1000); });
        const double frames = (probe.Playback.ClockTime() - start) / FrameMs;
        const auto onTime = std::count_if(lags.begin(), lags.end(), [](double lag) { return lag <= IntervalMs; });
        double sum = 0;
        for (double lag : lags)
            sum += lag;
        const double perFrame = played.Processor / std::max(frames, 1.0);
        std::printf("%-6.0f %6d %8zu %10.1f %9.1f %9.1f %12.2f %8.0f %12.2f %10.1f %8.2f %4.1f-%-4.1f %s\n", speed,
                    ticks, lags.size(), ticks ? 100.0 * double(onTime) / ticks : 0.0,
                    lags.empty() ? 0.0 : sum / double(lags.size()),
                    lags.empty() ? 0.0 : *std::max_element(lags.begin(), lags.end()),
                    played.Processor / std::max(ticks, 1), frames, perFrame, FrameMs / speed,
                    perFrame / (FrameMs / speed), loadBefore, LoadAverage(), speed == 4 ? ">= 95 % on time" : "");
    }
}

// The window plays 640x480 H.264 (groups of 250) at 4x, jumps about and steps
// back, as a person goes through a scene; the process's peak memory is what
// playback holds.
void PrintPlaybackMemory(const QTemporaryDir& dir)
{
    const QString avi = WriteLongGroups(dir.filePath("scene480.avi"), {640, 480}, 1500);
    TMainForm form(dir.path());
    OpenInWindow(form, dir, avi, {640, 480});
    const TMainFormProbe probe(form);
    probe.SpeedActions[std::size_t(*TScaledClock::SpeedIndexOf(4.0))]->trigger();
    probe.StartAction->trigger();
    PlayFor(probe, 15000);
    for (int time = 0; time < 60000; time += 7300) {
        probe.Playback.Seek(time);
        QCoreApplication::processEvents();
    }
    for (int time = 42000; time > 42000 - 100 * 40; time -= 40) {
        probe.Playback.Seek(time);
        QCoreApplication::processEvents();
    }
    std::printf("playing, jumping and stepping back through 640x480 H.264: peak resident %.1f MiB (target 150)\n",
                StatusKiB("VmHWM:") / 1024.0);
}

// Plays the demo recording for ten seconds and compares the time each tick shows
// with the clock when the picture is up.
void PrintLag(const QTemporaryDir& dir, const QString& demoDir)
{
    TMainForm form(dir.path());
    form.show();
    form.FormActivate();
    const QString avi = QDir(demoDir).filePath("scene.avi");
    const bool video = QFile::exists(avi);
    form.OpenFromCommandLine(
        TCommandLineOptions::Parse({QDir(demoDir).filePath("demo.eyd"), video ? "--video" : "--picture",
                                    video ? avi : QDir(demoDir).filePath("scene.png")}));
    const TMainFormProbe probe(form);
    std::vector<int> lags;
    // Runs after the form's own tick handler, which was connected first.
    QObject::connect(probe.Timer, &TThreadedTimer::Timer, &form, [&form, &probe, &lags] {
        lags.push_back(form.Playback().ClockTime() - probe.Playback.CurrentTime());
    });
    probe.PlayAction->trigger();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.PlayAction->trigger();
    if (lags.empty()) {
        std::printf("demo playback: no ticks\n");
        return;
    }
    std::sort(lags.begin(), lags.end());
    double sum = 0;
    for (int lag : lags)
        sum += lag;
    std::printf("\ndemo playback over %s, 10 s: %zu ticks (%.1f per second)\n", video ? "scene.avi" : "scene.png",
                lags.size(), lags.size() / 10.0);
    std::printf("shown time behind the clock once shown: mean %.2f ms, median %d ms, max %d ms\n", sum / lags.size(),
                lags[lags.size() / 2], lags.back());
    std::printf("clock at stop %d ms, ruler %d ms\n", probe.Playback.ClockTime(), probe.Playback.CurrentTime());
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // "--window" measures the window's tick alone, short enough for callgrind.
    if (argc > 1 && QString(argv[1]) == "--window") {
        PrintWindowTick(dir);
        return 0;
    }
    // The two sides of "--window" in the given folder, for callgrind to count.
    if (argc > 3 && QString(argv[1]) == "--window-counted") {
        MeasureWindowTick(QDir(QString::fromLocal8Bit(argv[2])), std::atoi(argv[3]));
        return 0;
    }
    if (argc > 1 && QString(argv[1]) == "--hour") {
        PrintHourMemory(dir);
        return 0;
    }
    if (argc > 1 && QString(argv[1]) == "--speeds") {
        PrintSpeeds(dir);
        return 0;
    }
    if (argc > 1 && QString(argv[1]) == "--memory") {
        PrintPlaybackMemory(dir);
        return 0;
    }
    PrintTicks(dir);
    PrintWindowTick(dir);
    if (argc > 1)
        PrintLag(dir, QString::fromLocal8Bit(argv[1]));
    else
        std::printf("\n(give the demo folder to also play the demo recording)\n");
    return 0;
}
