#pragma once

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
};
