#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

// The window of Tools > Heat Map...: the heat map of the open recording, or of
// the recordings of a list, less those of another, as the person chooses; made
// again whenever a choice changes and saved as a PNG file. A map of a list is
// made by a job while the window shows its progress and offers Cancel.
class TFHeatMap : public QDialog
{
    Q_OBJECT
public:
    // What the person has chosen.
    struct TChoices
    {
        bool Samples = false;
        std::optional<double> Sigma; // none: the default
        int Width = 0;               // of the picture drawn; its height keeps the player's proportions
        bool Caption = false;
        QString List;      // the list whose recordings the map shows; empty: the open recording
        QString MinusList; // the list whose recordings are subtracted; empty: none
        bool Pooled = false;
    };

    explicit TFHeatMap(QWidget* parent = nullptr);

    // Makes the heat map of the choices: shows it with ShowPicture, at once or
    // once a job has made it; throws with the message for "Error: %s".
    std::function<void(const TChoices& choices)> OnCompose;
    // Stops the job under way.
    std::function<void()> OnCancel;
    // The files the picture is made from, which Save never writes over.
    QStringList Inputs;

    QScrollArea* PictureArea;
    QLabel* PictureLabel;
    QRadioButton* RBRecording;
    QRadioButton* RBList;
    QLabel* LList;
    QPushButton* BList;
    QCheckBox* CBMinus;
    QLabel* LMinusList;
    QPushButton* BMinusList;
    QCheckBox* CBPooled;
    QCheckBox* CBSamples;
    QDoubleSpinBox* SESigma; // its lowest value stands for the default
    QSpinBox* SEWidth;
    QLabel* LHeight;
    QCheckBox* CBCaption;
    QProgressBar* Progress;
    QPushButton* BCancel;
    QPushButton* BSave;
    QPushButton* BClose;

    TChoices Choices() const;
    // The player size of the open recording: the width offered at first and
    // the proportions kept.
    void SetPlayerSize(QSize size);
    const QImage& Picture() const { return FPicture; }
    // Whether a job is making the picture.
    bool Busy() const;

    // Makes the heat map again; a failure is shown and leaves an empty picture.
    void Refresh();
    // Shows `picture` (none after a failure) and ends the progress shown.
    void ShowPicture(const QImage& picture);
    // Shows a job's progress and offers Cancel.
    void ShowProgress(qint64 done, qint64 total);
    // Asks for a file name and writes the picture there as PNG.
    void BSaveClick();

private:
    // Asks for a list through the file dialog; empty when none is chosen.
    static QString ChooseList(const QString& caption, const QString& current);
    void ListClick();
    void MinusClick();
    // Asks for another list in place of `list`; a list chosen turns `toggle` on.
    void ChooseAnother(QString& list, QAbstractButton* toggle, const QString& caption);
    void ShowChoices();

    QImage FPicture;
    QSize FPlayerSize{640, 480};
    QString FList;
    QString FMinusList;
};
