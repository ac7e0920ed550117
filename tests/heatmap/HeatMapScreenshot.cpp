// Not a test: makes a small study (a scene picture, two groups of participants
// who looked at it differently, a list of each) in DIR, opens one recording in
// the window, and shows Tools > Heat Map over the first list, then over the
// first minus the second, taking a picture of the screen each time with
// ImageMagick's import (run under xvfb-run with a screen of 1600x1200x24).
// Usage: heatmap_screenshot DIR
#include "dialogs/TFHeatMap.h"
#include "menus/TUserDialogs.h"
#include "player/TCommandLineOptions.h"
#include "player/TMainForm.h"
#include "tests/support/TEyedatWriter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <random>

namespace {
// Matches the --eyedat-size and --player-size given to the window below, so gaze units and scene
// pixels coincide.
const QSize Scene(640, 480);

// Place is where a group's fixations centre. GroupA and GroupB are each group's relative chance of
// choosing it; each column sums to 1.
struct TTarget
{
    QPoint Place;
    double GroupA;
    double GroupB;
};
// The window of the house, its door, the tree's crown and the sign.
const TTarget Targets[] = {
    {{170, 255}, 0.30, 0.30},
    {{225, 335}, 0.20, 0.15},
    {{465, 185}, 0.10, 0.45},
    {{565, 300}, 0.40, 0.10},
};

// Draws sky, grass, a house with roof, window and door, a tree, and a sign reading EXIT. The
// Targets sit on these shapes.
QImage SceneImage()
{
    QImage scene(Scene, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(200, 225, 245));
    painter.fillRect(0, 0, 640, 300, sky);
    painter.fillRect(0, 300, 640, 180, QColor(110, 160, 80));
    painter.setBrush(QColor(190, 120, 90));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(120, 210, 160, 150);
    painter.setBrush(QColor(150, 60, 50));
    painter.drawPolygon(QPolygon({{105, 210}, {200, 140}, {295, 210}}));
    painter.setBrush(QColor(250, 240, 170));
    painter.drawRect(145, 235, 50, 40);
    painter.setBrush(QColor(100, 70, 40));
    painter.drawRect(205, 295, 40, 65);
    painter.fillRect(455, 220, 20, 130, QColor(100, 70, 40));
    painter.setBrush(QColor(40, 120, 50));
    painter.drawEllipse(QPoint(465, 185), 70, 60);
    painter.fillRect(560, 320, 10, 60, QColor(90, 90, 90));
    painter.setBrush(QColor(30, 110, 60));
    painter.drawRect(520, 275, 90, 50);
    painter.setPen(Qt::white);
    // Requested by family name; Qt substitutes another font where this one is absent.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(520, 275, 90, 50), Qt::AlignCenter, QStringLiteral("EXIT"));
    return scene;
}

// Half a minute at 60 samples per second: fixations of 200 to 600 ms at the
// targets, as often as the group's weights say, and a blink now and then.
void WriteParticipant(const QString& path, bool groupA, unsigned seed)
{
    // Seeded per participant, so every recording is the same on each run.
    std::mt19937 random(seed);
    std::discrete_distribution<int> target({groupA ? Targets[0].GroupA : Targets[0].GroupB,
                                            groupA ? Targets[1].GroupA : Targets[1].GroupB,
                                            groupA ? Targets[2].GroupA : Targets[2].GroupB,
                                            groupA ? Targets[3].GroupA : Targets[3].GroupB});
    // 12 .. 36 samples at 60 Hz give 200 .. 600 ms. The offset spreads fixations ±22 px around a
    // target, the tremor jitters each sample by ±1, and one dwell in ten has a zero pupil.
    std::uniform_int_distribution<int> length(12, 36), offset(-22, 22), tremor(-1, 1), blink(0, 9);
    std::vector<std::array<uint32_t, 3>> samples;
    // Stops once at least 1800 samples, 30 s, exist; the last dwell may run past that.
    while (samples.size() < 30 * 60) {
        const QPoint at = Targets[target(random)].Place + QPoint(offset(random), offset(random));
        // A blink turns a whole dwell into samples with a zero pupil at the same place.
        const uint32_t pupil = blink(random) == 0 ? 0 : 30;
        for (int k = length(random); k > 0; --k)
            samples.push_back({uint32_t(at.x() + tremor(random)), uint32_t(at.y() + tremor(random)), pupil});
    }
    // One more record follows the half minute, a copy of the last, as Recording in the heat map
    // fixtures also adds one.
    samples.push_back(samples.back());
    TEyedatWriter writer = TEyedatWriter::ThreeItems(60);
    writer.AddSegment(samples);
    writer.Save(path.toStdString());
}

// Writes eight recordings, a1 .. a8 with seeds 101 .. 108 or b1 .. b8 with seeds 201 .. 208. It
// then writes a one-column CSV that names them relative to `dir`, and returns the list's path.
QString WriteList(const QDir& dir, const QString& name, bool groupA)
{
    QStringList lines{QStringLiteral("recording")};
    for (int k = 1; k <= 8; ++k) {
        const QString recording = QStringLiteral("%1%2.eyd").arg(groupA ? "a" : "b").arg(k);
        WriteParticipant(dir.filePath(recording), groupA, (groupA ? 100 : 200) + unsigned(k));
        lines << recording;
    }
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write((lines.join('\n') + '\n').toUtf8());
    return file.fileName();
}

void Shoot(const QString& path)
{
    // Gives the window 700 ms to repaint, then captures the whole screen. A failed capture is only
    // reported, and the run goes on.
    QTest::qWait(700);
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) != 0)
        std::fprintf(stderr, "import failed for %s\n", qPrintable(path));
}

void WaitFor(const TFHeatMap& window)
{
    // Polls Busy for up to two minutes; on a timeout the run goes on and takes its pictures
    // anyway.
    if (!QTest::qWaitFor([&window] { return !window.Busy(); }, 120000))
        std::fprintf(stderr, "the heat map took too long\n");
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Falls back to heatmap-shots in the current folder when no DIR is given.
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("heatmap-shots"));
    QDir().mkpath(dir.path());
    const QString scene = dir.filePath(QStringLiteral("scene.png"));
    SceneImage().save(scene);
    const QString first = WriteList(dir, QStringLiteral("group-a.csv"), true);
    const QString second = WriteList(dir, QStringLiteral("group-b.csv"), false);
    // Answers dialogs without a user. A file request whose text mentions Subtract gets the second
    // list, and any other file request gets the first. Every other request is printed and answered
    // with an empty string.
    TUserDialogs::SetHandler([&](const TUserDialogs::Request& request) {
        if (request.kind == TUserDialogs::Kind::OpenFile)
            return request.text.contains(QStringLiteral("Subtract")) ? second : first;
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QString();
    });

    TMainForm form(dir.path());
    form.show();
    form.FormActivate();
    // Opens a1.eyd over the scene at equal eye-data and player sizes, as the command line would.
    form.OpenFromCommandLine(TCommandLineOptions::Parse(
        {dir.filePath(QStringLiteral("a1.eyd")), QStringLiteral("--picture"), scene, QStringLiteral("--eyedat-size"),
         QStringLiteral("640x480"), QStringLiteral("--player-size"), QStringLiteral("640x480")}));
    for (QAction* action : form.findChildren<QAction*>()) {
        // Matched by the menu text, mnemonic ampersand included.
        if (action->text() == QStringLiteral("&Heat Map..."))
            action->trigger();
    }
    auto* window = form.findChild<TFHeatMap*>();
    window->move(20, 20);
    // Clicks RBList and CBCaption, then lets the map finish before the window is sized to fit and
    // shot.
    window->RBList->click();
    window->CBCaption->click();
    WaitFor(*window);
    window->adjustSize();
    Shoot(dir.filePath(QStringLiteral("dialog-group.png")));
    window->Picture().save(dir.filePath(QStringLiteral("group.png")));
    // Clicking CBMinus starts a new computation, so the second shot again waits for it to end.
    window->CBMinus->click();
    WaitFor(*window);
    Shoot(dir.filePath(QStringLiteral("dialog-difference.png")));
    window->Picture().save(dir.filePath(QStringLiteral("difference.png")));
    return 0;
}
