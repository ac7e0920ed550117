#pragma once

#include "core/TAoiMeasures.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// The window of Tools > AOI Measures...: the measures of each area over the
// selected range or the whole recording, a row per area, to copy to the
// clipboard as tab-separated text or save as a CSV file.
class TFAoiMeasures : public QDialog
{
    Q_OBJECT
public:
    explicit TFAoiMeasures(QWidget* parent = nullptr);

    // Shows `result`, measured over `span` (said in the window's words).
    void Show(const TAoiMeasures::TResult& result, const QString& span);
    const TAoiMeasures::TResult& Result() const { return FResult; }
    // The files the measures are made from, which Save never writes over.
    QStringList Inputs;

    QLabel* LSpan;
    QTableWidget* Table;
    QPushButton* BCopy;
    QPushButton* BSave;
    QPushButton* BClose;

    void BCopyClick();
    // Asks for a file name and writes the table there as CSV.
    void BSaveClick();

private:
    TAoiMeasures::TResult FResult;
};
