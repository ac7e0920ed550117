#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TMrudList.h"

#include <QString>

// "Vistrel.ini": the eleven settings and the recently used directories, one value
// per line, CR LF line ends; after them the fixation limits, in a section of
// their own, written only when they differ from the defaults.
class TSettingsFile
{
public:
    explicit TSettingsFile(QString path);

    // The file beside the running executable.
    static QString DefaultPath();
    static QString PathIn(const QString& directory);

    const QString& Path() const { return FPath; }

    // Applies the file's values one by one. A missing file changes nothing. On a
    // failure it throws std::runtime_error: the values read before the failing line
    // stay applied, the rest (and the directories after it) are untouched.
    void Read(TEnvironmentSettings& settings, TMrudList& mruds) const;
    // Writes the whole file; throws std::runtime_error when it cannot.
    void Write(const TEnvironmentSettings& settings, const TMrudList& mruds) const;

    // A signed 32-bit decimal integer, or the conversion's message.
    static int32_t ToInteger(const QString& text);

private:
    QString FPath;
};
