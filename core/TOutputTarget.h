#pragma once

#include <QString>
#include <QStringList>

// What a file written by name is checked for before anything is written: it
// is none of the files being read, by any spelling, no folder, and no file
// the user may not write.
class TOutputTarget
{
public:
    // Throws std::runtime_error "Cannot write FILE: reason". `kind` says what
    // to name instead of a folder: "PNG file".
    static void Check(const QString& fileName, const QStringList& inputs, const QString& kind);
};
