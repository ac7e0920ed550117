#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class QObject;
class QWidget;
class THelpViewer;

// Connects the program to its help pages: holds the help file's path, opens it at
// its default topic or at a numbered topic (an anchor named by the number) in the
// program's help window, and while active routes F1 to the topic of the focused
// window's help context (see SetHelpContext).
class THelpSystem
{
public:
    THelpSystem();
    // Frees the F1 hook and closes the help window.
    ~THelpSystem();
    THelpSystem(const THelpSystem&) = delete;
    THelpSystem& operator=(const THelpSystem&) = delete;

    // HELP/Vistrel.html beside the executable.
    static QString DefaultHelpfile();

    bool Active() const;
    // true installs the F1 hook for the current Helpfile (once); false removes it.
    void SetActive(bool value);

    QString Helpfile() const { return FHelpfile; }
    void SetHelpfile(const QString& value) { FHelpfile = value; }

    // The help file at its default topic: the file the hook was made for while
    // active, else Helpfile.
    void Open();
    // Topic number Topic of Helpfile.
    void Open(int Topic);

    // Gives a window (and the widgets in it) a help context: F1 in it opens that topic.
    static void SetHelpContext(QWidget* widget, int context);
    static int HelpContext(const QWidget* widget);

    // The help window, once something has been opened; nullptr before.
    THelpViewer* Viewer() const;

private:
    class THelpHook;
    void Show(const QString& file, int topic);

    QString FHelpfile;
    std::unique_ptr<THelpHook> FHHelp;
    QPointer<THelpViewer> FViewer;
};
