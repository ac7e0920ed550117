#pragma once

#include "core/THeatMapOptions.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

// `vistrel --heatmap OUT.png RECORDING.eyd... [--list LIST.csv] [--minus ...]
// [--picture FILE | --video FILE --at MS] [--range START-END] [--sigma PX]
// [--size WxH] [--caption] [--pooled] [--samples] ...`: a heat map of where the
// gaze of one recording or of a group rested, over their background, without a window.
class TCommandLineHeatMap
{
public:
    static bool IsHeatMapCommand(const QStringList& arguments);
    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static THeatMapOptions Parse(const QStringList& arguments);
    static QString Usage();
    // The heat map's options, and the window's that it refuses.
    static const std::vector<TOption<THeatMapOptions>>& Options();

    // Makes the heat map that the arguments ask for with the settings file at
    // `settingsPath`: notes and "Error: %s" go to `err`, what was written to
    // `out`. Returns the exit code: 0 done, 1 failed, 2 bad arguments, 128 +
    // the signal when SIGINT or SIGTERM stopped it before the file was written.
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);
};
