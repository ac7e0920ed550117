#pragma once

#include "core/TRecordingJobOptions.h"

#include <QStringList>

// The words of a command line as the command-line front ends take their own
// options: "--name value" or "--name=value", and nothing after "--".
class TOptionWords
{
public:
    static bool IsOption(const QString& word, const QString& name);
    // Whether `name` is given before any "--".
    static bool Given(const QStringList& arguments, const QString& name);
    // Takes the option at `at` out of `rest` with its value, and gives the value.
    static QString TakeValue(QStringList& rest, qsizetype at, const QString& name);
    // Takes the word at `at` when it is one every job takes alike: the output
    // option (given once; `outputSeen` keeps count) or --range. False for any other.
    static bool TakeJobOption(QStringList& rest, qsizetype at, const QString& outputOption, bool& outputSeen,
                              TRecordingJobOptions& job);
};
