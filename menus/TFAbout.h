#pragma once

#include <QDialog>

// The About box: icon, name, version line, notices, and an OK button.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    // "1.0.2"
    static QString Version();
    // "Vistrel Version 1.0.2"
    static QString VersionLine();
};
