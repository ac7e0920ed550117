// Shows the main window over a recording in one of several states and takes a
// picture of the whole screen, to look at:
//   window_screenshot MODE OUT.png RECORDING.eyd [VIDEO|PICTURE] [EYEDAT_WxH]
// MODE is wide, tall, fullscreen, scanpath, open, ruler, filemenu, playing or
// group; for group, RECORDING is a list of recordings (its scene video named in
// the list or given as BACKGROUND). Run it under xvfb-run; the picture is taken
// with ImageMagick's import, as a person's screen shows it.
#include "TMainFormProbe.h"
#include "dialogs/TFOpen.h"
#include "menus/TUserDialogs.h"
#include "player/TCommandLineOptions.h"

#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: window_screenshot MODE OUT.png RECORDING.eyd [BACKGROUND] [WxH]\n");
        return 2;
    }
    const QString mode = args[1];
    const QString output = args[2];
    QStringList options{args[3]};
    if (args.size() > 4)
        options << (args[4].endsWith(".avi") ? "--video" : "--picture") << args[4];
    options << "--eyedat-size" << (args.size() > 5 ? args[5] : "260x240");

    QTemporaryDir settings;
    TMainForm form(settings.path());
    form.show();
    TMainFormProbe probe(form);
    if (mode == "group") {
        // The list, then the scene video if it is asked for.
        QStringList answers{args[3]};
        if (args.size() > 4)
            answers << args[4];
        TUserDialogs::SetHandler([&answers](const TUserDialogs::Request& request) {
            return request.kind == TUserDialogs::Kind::OpenFile && !answers.isEmpty() ? answers.takeFirst() : QString();
        });
        form.FormActivate();
        probe.FileOpenGroupAction->trigger();
    } else {
        form.OpenFromCommandLine(TCommandLineOptions::Parse(options));
    }
    probe.Playback.SetCurrentTime(mode == "group" ? 5000 : 20000);
    if (mode == "wide")
        form.resize(1240, 620);
    else if (mode == "tall")
        form.resize(560, 940);
    else if (mode == "fullscreen")
        probe.FullscreenAction->trigger();
    else if (mode == "scanpath") {
        probe.ToolsShowFixationsAction->trigger();
        form.resize(960, 820);
    } else if (mode == "open") {
        probe.FOpen->show();
    } else if (mode == "filemenu") {
        QTimer::singleShot(500, &form, [&form] {
            auto* bar = form.findChild<QMenuBar*>();
            bar->setActiveAction(bar->actions().first());
        });
    } else if (mode == "playing") {
        probe.PlayAction->trigger();
    } else if (mode == "ruler") {
        // Just before the first lost stretch after 10 s, so that it shows on the ruler.
        for (const TPlaybackController::TTimeSpan& span : probe.Playback.Timeline().InvalidSpans)
            if (span.Start > 10000) {
                probe.Playback.SetCurrentTime(span.Start - 1500);
                break;
            }
    }
    QTimer::singleShot(2000, &application, [&] {
        QProcess::execute("import", {"-window", "root", output});
        application.quit();
    });
    return application.exec();
}
