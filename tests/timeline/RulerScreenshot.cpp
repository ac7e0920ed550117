// Shows a time ruler set up as the player sets it up and saves a picture of it, to
// look at: ruler_screenshot out.png (run under xvfb-run for a real display).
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
    const auto addRuler = [&](bool enabled) {
        auto* ruler = new TTimeRuler(&window);
        QFont font = ruler->font();
        font.setPixelSize(11);
        ruler->setFont(font);
        ruler->SetShowCurrentArrow(true);
        ruler->SetEyedatFilename(QStringLiteral("SUBJECT01.EYD"));
        ruler->SetEDTLength(10000);
        ruler->SetAviFilename(QStringLiteral("SCENE.AVI"));
        ruler->SetAviStart(1500);
        ruler->SetAviLength(3000);
        ruler->SetAviEnabled(true);
        ruler->SetRangeStart(2000);
        ruler->SetRangeEnd(6000);
        ruler->SetShowRange(true);
        ruler->SetCurrentTime(1000);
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
