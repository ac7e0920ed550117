#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How every writer treats the file it is asked to write, so that a user's
// files are never lost to it. Check refuses, before anything is written, a
// name that would replace one of the files being read (by any spelling, link
// or other name), a folder, a pipe or a device, a file marked read-only (even
// for root), a file with other names (hard links, which would keep the
// earlier file), a name holding control characters, and for pictures and
// tables a name of a recording or a video. Write then writes small files
// whole through a temporary file beside the target (see TPartFile): flushed,
// renamed, its folder flushed, with the permission bits and owner of the file
// it replaces; a symbolic link is written through to the file it names.
class TOutputPolicy
{
public:
    // What is written: the kind decides the name's ending and the endings it refuses.
    enum class TKind { Video, Picture, Table, Text, Settings };

    // Throws std::runtime_error with the message for "Error: %s" when `typed`
    // may not be written; returns the name that is written, which for a video
    // has ".avi" added unless the typed name holds it anywhere (in any case)
    // or ends in ".mp4" or ".mkv". `inputs` are the files being read: the
    // recording, its background, the settings file, a batch list.
    static QString Check(const QString& typed, TKind kind, const QStringList& inputs);

    // Check, then `bytes` become the whole file; returns the name written.
    // Throws, leaving the earlier file as it was, when that fails.
    static QString Write(const QString& typed, TKind kind, const QStringList& inputs, const QByteArray& bytes);
};
