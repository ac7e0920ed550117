/*
 * Routes every question to the person through one Ask method. The public helpers each pack their
 * arguments into a Request of the matching Kind. Ask either passes that Request to the handler
 * installed with SetHandler or opens the matching Qt dialog over the active window. Answers come
 * back as one QString, empty for cancel, and the helpers turn them back into their own types.
 */
#include "menus/TUserDialogs.h"

#include "eyedata/ErrorLine.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// A function-local static, so the handler exists on first use whatever the order of static
// initialisation. SetHandler(nullptr) leaves it empty, and Ask then falls back to the real
// dialogs.
TUserDialogs::Handler& handler()
{
    static TUserDialogs::Handler h;
    return h;
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}
} // namespace

void TUserDialogs::SetHandler(Handler h)
{
    handler() = std::move(h);
}

QString TUserDialogs::Ask(const Request& request)
{
    if (handler())
        return handler()(request);
    switch (request.kind) {
    case Kind::Error:
        QMessageBox::critical(dialogParent(), QApplication::applicationName(), request.text, QMessageBox::Ok);
        return {};
    case Kind::Warning:
        QMessageBox::warning(dialogParent(), QApplication::applicationName(), request.text, QMessageBox::Ok);
        return {};
    case Kind::Information:
        QMessageBox::information(dialogParent(), QApplication::applicationName(), request.text, QMessageBox::Ok);
        return {};
    case Kind::OpenFile:
        return QFileDialog::getOpenFileName(dialogParent(), request.text, request.initial, request.filter);
    case Kind::SaveFile:
        return QFileDialog::getSaveFileName(dialogParent(), request.text, request.initial, request.filter);
    case Kind::Color: {
        // A colour travels as its name, e.g. "#ff0000"; a cancelled dialog gives an invalid
        // colour, which is sent back as an empty string.
        const QColor c = QColorDialog::getColor(QColor(request.initial), dialogParent());
        return c.isValid() ? c.name() : QString();
    }
    case Kind::Text:
        return QInputDialog::getText(dialogParent(), QApplication::applicationName(), request.text, QLineEdit::Normal,
                                     request.initial);
    case Kind::Question:
        // Cancel, or any other button result, falls to the default case and comes back empty.
        switch (QMessageBox::question(dialogParent(), QApplication::applicationName(), request.text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return QStringLiteral("Yes");
        case QMessageBox::No: return QStringLiteral("No");
        default: return {};
        }
    }
    return {};
}

void TUserDialogs::ShowError(const QString& message)
{
    // The message goes through ErrorLine before it is shown; an error box has no initial value or
    // filter to fill.
    Ask({Kind::Error, QString::fromStdString(ErrorLine(message.toStdString())), {}, {}});
}

void TUserDialogs::ShowError(const std::exception& error)
{
    ShowError(QString::fromUtf8(error.what()));
}

void TUserDialogs::ShowWarning(const QString& message)
{
    Ask({Kind::Warning, QStringLiteral("Warning: ") + message, {}, {}});
}

void TUserDialogs::ShowInformation(const QString& text)
{
    Ask({Kind::Information, text, {}, {}});
}

QString TUserDialogs::GetOpenFileName(const QString& caption, const QString& initial, const QString& filter)
{
    return Ask({Kind::OpenFile, caption, initial, filter});
}

QString TUserDialogs::GetSaveFileName(const QString& caption, const QString& initial, const QString& filter)
{
    return Ask({Kind::SaveFile, caption, initial, filter});
}

QColor TUserDialogs::GetColor(const QColor& initial)
{
    // An empty answer makes an invalid QColor, which callers read as cancel.
    return QColor(Ask({Kind::Color, {}, initial.name(), {}}));
}

QString TUserDialogs::GetText(const QString& label, const QString& initial)
{
    return Ask({Kind::Text, label, initial, {}});
}

QString TUserDialogs::AskYesNoCancel(const QString& question)
{
    return Ask({Kind::Question, question, {}, {}});
}
