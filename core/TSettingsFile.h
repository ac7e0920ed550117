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

    // Applies the file's values one by one. A missing file changes nothing.
    // Every damaged line is reported at the end in one std::runtime_error, a
    // line of the message each naming the file and the line; its setting keeps
    // its value, and the lines before and after it are read. A file that is
    // there but cannot be read changes nothing and throws.
    void Read(TEnvironmentSettings& settings, TMrudList& mruds) const;
    // Writes the whole file as TOutputPolicy writes every file; throws
    // std::runtime_error when it cannot, and over a file that is there but
    // cannot be read, keeping it as it is.
    void Write(const TEnvironmentSettings& settings, const TMrudList& mruds) const;

    // A signed 32-bit decimal integer, or the conversion's message.
    static int32_t ToInteger(const QString& text);

private:
    void RefuseUnread() const;

    QString FPath;
};
