#pragma once

#include "core/TAoiMetricsOptions.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>

// `vistrel --aoi-metrics OUT.csv RECORDING.eyd --aois FILE [--picture P | --video V]
// [--eyedat-size WxH] [--player-size WxH] [--range START-END] [--dispersion D]
// [--min-duration MS] [--transitions OUT2.csv]`: the measures of each area of
// interest as a table, without a window.
class TCommandLineAoiMetrics
{
public:
    static bool IsAoiMetricsCommand(const QStringList& arguments);
    // The arguments after the program name; reads the AOI file. Throws
    // std::runtime_error with a message for the person at the terminal.
    static TAoiMetricsOptions Parse(const QStringList& arguments);
    static QString Usage();
    static const std::vector<TOption<TAoiMetricsOptions>>& Options();

    // Writes the tables the arguments ask for with the settings file at
    // `settingsPath`: "Error: %s" goes to `err`, what was written to `out`.
    // Returns the exit code: 0 done, 1 failed, 2 bad arguments or AOI file,
    // 128 + the signal when SIGINT or SIGTERM stopped it before writing.
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);
};
