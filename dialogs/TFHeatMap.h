#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The window of Tools > Heat Map...: the heat map of the open recording at the
// player size, made again when the weighting changes, and saved as a PNG file.
class TFHeatMap : public QDialog
{
    Q_OBJECT
public:
    explicit TFHeatMap(QWidget* parent = nullptr);

    // Makes the heat map, weighting every valid sample when `samples`; throws
    // with the message for "Error: %s".
    std::function<QImage(bool samples)> OnCompose;
    // The files the picture is made from, which Save never writes over.
    QStringList Inputs;

    QLabel* PictureLabel;
    QCheckBox* CBSamples;
    QPushButton* BSave;
    QPushButton* BClose;

    const QImage& Picture() const { return FPicture; }
    // Makes the heat map again and shows it; a failure is shown and leaves an empty picture.
    void Refresh();
    // Asks for a file name and writes the picture there as PNG.
    void BSaveClick();

private:
    QImage FPicture;
};
