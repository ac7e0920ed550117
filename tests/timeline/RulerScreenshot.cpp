// Shows a time ruler set up as the player sets it up and saves a picture of it, to
// look at: ruler_screenshot out.png (run under xvfb-run for a real display).
#include "core/TPlaybackController.h"
#include "timeline/TTimeRuler.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ruler.png");

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    TPlaybackController playback;
    playback.Load({10000, TRationalRate(50), 500, true, 3000});
    playback.SetVideoOffset(1500);
    playback.SetRangeMode(true);
    playback.SetRangeStart(2000);
    playback.SetRangeEnd(6000);
    playback.SetCurrentTime(1000);
    const auto addRuler = [&](bool enabled) {
        auto* ruler = new TTimeRuler(playback, &window);
        QFont font = ruler->font();
        font.setPixelSize(11);
        ruler->setFont(font);
        ruler->SetShowCurrentArrow(true);
        ruler->SetEyedatFilename(QStringLiteral("SUBJECT01.EYD"));
        ruler->SetAviFilename(QStringLiteral("SCENE.AVI"));
        ruler->setEnabled(enabled);
        layout->addWidget(ruler);
    };
    addRuler(true);
    addRuler(false);
    window.resize(640, 150);
    window.show();

    QTimer::singleShot(300, &application, [&] {
        window.grab().save(output);
        application.quit();
    });
    return application.exec();
}
