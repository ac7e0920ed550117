// Two figures, each beside a baseline measured in the same run:
//  - CPU time that a 20 ms threaded timer costs over two seconds of ticking, beside a
//    plain QTimer at 20 ms (the worker must sleep between ticks, not spin);
//  - time per paint of a 1024-pixel ruler with every part shown, beside copying a
//    picture of the same size onto the same widget.
// Run with QT_QPA_PLATFORM=offscreen.
#include "core/TPlaybackController.h"
#include "timeline/TThreadedTimer.h"
#include "timeline/TTimeRuler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
constexpr int kRunMs = 2000;
constexpr int kPaints = 300;

double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// CPU milliseconds spent in the kRunMs after `start`, serving the ticks it starts.
template <typename Start> double CpuWhileTicking(Start start)
{
    QEventLoop loop;
    QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
    const double before = CpuMs();
    start();
    loop.exec();
    return CpuMs() - before;
}

class TBaselineWidget : public QWidget
{
public:
    explicit TBaselineWidget(const QImage& picture) : FPicture(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage copy = FPicture.copy();
        QPainter(this).drawImage(0, 0, copy);
    }

private:
    QImage FPicture;
};

double MsPerPaint(QWidget& widget)
{
    widget.grab(); // warm up fonts and caches
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kPaints; ++i)
        widget.grab();
    return clock.nsecsElapsed() / 1e6 / kPaints;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    int threadedTicks = 0;
    TThreadedTimer threaded;
    threaded.SetInterval(20);
    QObject::connect(&threaded, &TThreadedTimer::Timer, [&] { ++threadedTicks; });
    const double threadedCpu = CpuWhileTicking([&] { threaded.SetEnabled(true); });
    threaded.SetEnabled(false);

    int plainTicks = 0;
    QTimer plain;
    plain.setInterval(20);
    QObject::connect(&plain, &QTimer::timeout, [&] { ++plainTicks; });
    const double plainCpu = CpuWhileTicking([&] { plain.start(); });
    plain.stop();

    std::printf("timer, 20 ms for %d ms: TThreadedTimer %d ticks %.1f ms CPU | QTimer %d ticks %.1f ms CPU | "
                "ratio %.2f\n",
                kRunMs, threadedTicks, threadedCpu, plainTicks, plainCpu,
                threadedCpu / (plainCpu > 0.1 ? plainCpu : 0.1));

    TPlaybackController playback;
    playback.Load({600000, TRationalRate(50), 30000, true, 600000});
    playback.SetRangeMode(true);
    playback.SetRangeStart(2000);
    playback.SetRangeEnd(8000);
    playback.SetCurrentTime(5000);
    TTimeRuler ruler(playback);
    ruler.resize(1024, ruler.height());
    ruler.SetShowCurrentArrow(true);
    ruler.SetEyedatFilename(QStringLiteral("SUBJECT01.EYD"));
    ruler.SetAviFilename(QStringLiteral("SCENE.AVI"));
    const double rulerMs = MsPerPaint(ruler);

    QImage picture(ruler.width() + 2 * ruler.TimeWidth(), ruler.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    TBaselineWidget baseline(picture);
    baseline.resize(ruler.size());
    const double baselineMs = MsPerPaint(baseline);

    std::printf("paint, 1024 x 61: TTimeRuler %.3f ms | picture copy %.3f ms | ratio %.1f\n", rulerMs, baselineMs,
                rulerMs / baselineMs);
    return 0;
}
