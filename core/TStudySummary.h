#pragma once

#include "core/TAoiMeasures.h"
#include "eyedata/TDataQuality.h"
#include "eyedata/TFixationMeasures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A study's summary: one line per recording under one header line, its name
// and file, its data quality (the columns of vistrel-eyd quality) and its
// fixation measures, then the measures of every area of interest that any
// recording has, in the order first met, as "AREA:dwell_ms" and so on; a
// recording without that area leaves its cells empty.
class TStudySummary
{
public:
    struct TRecording
    {
        QString Name;
        QString Recording; // the file, as the list names it
        TDataQuality Quality;
        TFixationMeasures Fixations;
        std::vector<TAoiMeasure> Areas;
    };

    static QByteArray Header(const std::vector<TRecording>& recordings);
    static QByteArray Csv(const std::vector<TRecording>& recordings);
    // Written whole under a temporary name beside `fileName`, then renamed;
    // refuses to write over one of `inputs`.
    static void Save(const std::vector<TRecording>& recordings, const QString& fileName, const QStringList& inputs);
};
