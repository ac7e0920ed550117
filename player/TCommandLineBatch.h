#pragma once

#include "core/TOption.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

// `vistrel --export-batch LIST.csv [-j N] [--rows K-M]`: the exports of a
// whole study, one row of the list each, several at once.
class TCommandLineBatch
{
public:
    struct TArguments
    {
        QString List;
        int Jobs = 1;
        int FirstRow = 1;
        int LastRow = 0; // 0: to the end of the list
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
    // each finished job to `out`, the progress bar and errors to `err`.
    // Returns the exit code: 0 when every job went through, 1 when one failed,
    // 2 for bad arguments or a list refused, 128 + the signal when SIGINT or
    // SIGTERM stopped the jobs (each file keeps the frames written so far).
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);
    // For main(), before any application object exists: needs no display.
    static int Main(int argc, char** argv);
};
