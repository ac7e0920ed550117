#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

// Every place where the program asks the person at the screen something goes
// through here, so tests can answer instead of a person.
class TUserDialogs
{
public:
    enum class Kind { Error, Warning, Information, OpenFile, SaveFile, Color, Text, Question };

    // A request as a test sees it: for message boxes `text` is the message; for
    // file dialogs it is the caption, `initial` the starting file or folder and
    // `filter` the name filter; for colours `initial` is the colour's name; for
    // a line of text `text` is the label and `initial` the text offered; for a
    // question `text` is the question.
    struct Request
    {
        Kind kind;
        QString text;
        QString initial;
        QString filter;
    };
    // Returns the chosen file name or colour name; empty means cancelled.
    using Handler = std::function<QString(const Request&)>;

    // Error box with one OK button showing "Error: <message>".
    static void ShowError(const QString& message);
    static void ShowError(const std::exception& error);
    // Warning box with one OK button showing "Warning: <message>": what went
    // through in part.
    static void ShowWarning(const QString& message);
    static void ShowInformation(const QString& text);

    // Empty when the person cancels.
    static QString GetOpenFileName(const QString& caption, const QString& initial, const QString& filter);
    static QString GetSaveFileName(const QString& caption, const QString& initial, const QString& filter);
    // Invalid when the person cancels.
    static QColor GetColor(const QColor& initial);
    // Empty when the person cancels.
    static QString GetText(const QString& label, const QString& initial);
    // Yes, No or Cancel to `question`: "Yes", "No", or empty for Cancel.
    static QString AskYesNoCancel(const QString& question);

    // Tests install a handler; nullptr restores the real dialogs.
    static void SetHandler(Handler handler);

private:
    static QString Ask(const Request& request);
};
