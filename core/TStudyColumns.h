#pragma once

#include "core/TOption.h"

#include <QString>
#include <QStringList>

#include <vector>

// The columns of a study's list beside the export's options: the participant's
// name, and the analyses a row writes besides its video, or instead of it.
// They are columns only, named on no command line; each is declared once
// here, and the list, its refusals and the usage are made from the declarations.
struct TStudyColumns
{
    QString Name; // empty: the recording's file name
    QString FixationsCsv;
    QString EventsCsv;
    QString QualityCsv;
    QString Heatmap;
    QString AoiMetrics;
    QString Aois; // read: empty for the recording's own areas file, if it has one

    // The areas of interest of `recording`: the aois column, else the file the
    // window saves beside the recording when there is one; empty: none.
    QString AreasFile(const QString& recording) const;

    struct TOutput
    {
        QString Column;
        QString File;
    };
    // The analyses' files, in the order of the columns; those not asked for are left out.
    std::vector<TOutput> Outputs() const;
    // The columns that name a file to write, in their order.
    static QStringList OutputColumns();

    static const std::vector<TOption<TStudyColumns>>& Options();

    bool operator==(const TStudyColumns&) const = default;
};
