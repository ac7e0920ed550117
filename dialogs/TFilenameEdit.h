#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// A file-name field with a browse button. The button asks for a file through
// TUserDialogs, starting from the field's text; the text changes only when a
// file is picked.
class TFilenameEdit : public QWidget
{
    Q_OBJECT
public:
    enum class TDialogKind { Open, Save };

    // `filter` is a description and a pattern list separated by "|".
    TFilenameEdit(TDialogKind kind, const QString& dialogTitle, const QString& filter, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // Appended to a name picked in the save dialog when it has no extension.
    void SetDefaultExt(const QString& ext) { FDefaultExt = ext; }

    QLineEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }

    // The field received the focus.
    std::function<void()> OnEnter;

    void BrowseClick();

    // "desc (*.a; *.b)|*.a; *.b;" as a file dialog name filter "desc (*.a *.b)".
    static QString DialogFilter(const QString& filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString WithDefaultExt(const QString& fileName) const;

    TDialogKind FKind;
    QString FDialogTitle;
    QString FFilter;
    QString FDefaultExt;
    QLineEdit* FEdit;
    QToolButton* FButton;
};
