#pragma once

#include "eyedata/TDataQuality.h"
#include "eyedata/TFixationMeasures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A study's summary: one line per recording under one header line, its name
// and file, its data quality (the columns of vistrel-eyd quality) and its
// fixation measures. The measures of areas of interest are to follow as
// further columns, each area's under its name, once rows can name their areas.
class TStudySummary
{
public:
    struct TRecording
    {
        QString Name;
        QString Recording; // the file, as the list names it
        TDataQuality Quality;
        TFixationMeasures Fixations;
    };

    static QByteArray Header();
    static QByteArray Csv(const std::vector<TRecording>& recordings);
    // Written whole under a temporary name beside `fileName`, then renamed;
    // refuses to write over one of `inputs`.
    static void Save(const std::vector<TRecording>& recordings, const QString& fileName, const QStringList& inputs);
};
