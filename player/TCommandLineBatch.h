#pragma once

#include "core/TOption.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

// `vistrel --export-batch LIST.csv [-j N] [--rows K-M] [--summary OUT.csv]
// [--skip-done]`: a whole study, one row of the list each (its analyses and
// its export), several at once, with one summary table of them all.
class TCommandLineBatch
{
public:
    struct TArguments
    {
        QString List;
        int Jobs = 1;
        int FirstRow = 1;
        int LastRow = 0; // 0: to the end of the list
        QString Summary; // empty: none
        bool SkipDone = false;
    };

    static bool IsBatchCommand(const QStringList& arguments);
    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TArguments Parse(const QStringList& arguments);
    static QString Usage();
    static const std::vector<TOption<TArguments>>& Options();
    // "1:05" or "2:03:09" for a number of seconds.
    static QString Duration(qint64 seconds);

    // Runs the batch with the settings file at `settingsPath`: one line for
    // each finished row to `out`, the progress bar and errors to `err`.
    // Returns the exit code: 0 when every row went through, 1 when one failed
    // or the summary could not be written, 2 for bad arguments or a list
    // refused, 128 + the signal when SIGINT or SIGTERM stopped the rows (a
    // video stopped leaves no file; no summary is written).
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);
};
