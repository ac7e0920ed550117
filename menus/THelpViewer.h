#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

// The help window: a top-level window with a browser and Back, Forward and Contents
// buttons. It belongs to no other window, except that while a modal dialog is open it
// goes with that dialog, which would otherwise block it.
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // Shows `file`, scrolled to the anchor named by `topic` (0: the top of the
    // page), and raises the window. A missing file shows a page saying so.
    void ShowTopic(const QString& file, int topic);

    QTextBrowser* Browser() const { return FBrowser; }

private:
    void StayUsableBesideModalWindow();

    QTextBrowser* FBrowser;
    QString FHomeFile;
};
