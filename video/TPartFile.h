#pragma once

#include <QByteArray>
#include <QString>

// A file written under a hidden name beside the file it replaces
// (".NAME.part-XXXXXX"), so that the final name only ever holds a finished
// file and an earlier file of that name stays as it was until the new one is
// complete. The temporary file is locked while its writer lives, which tells
// it from one a killed writer left behind; those are removed when the same
// file is written next.
class TPartFile
{
public:
    TPartFile() = default;
    TPartFile(const TPartFile&) = delete;
    TPartFile& operator=(const TPartFile&) = delete;
    ~TPartFile() { Discard(); }

    // The file that writing to `name` replaces: a symbolic link leads to the
    // file it names, as an editor writes through it, however many links deep.
    static QString Target(const QString& name);

    // Creates the empty temporary file beside Target(finalName). It takes the
    // permission bits of the file it will replace, and its owner where this
    // process may give it; a new file gets those of any new file. False, with
    // errno set, when the folder does not take it.
    bool Create(const QString& finalName);
    // The temporary file's name as the system spells it.
    const char* Name() const { return FPart.constData(); }
    bool Active() const { return !FPart.isEmpty(); }
    // Appends `bytes`; false, with errno set, when not all of them were written.
    bool Write(const QByteArray& bytes);
    // Flushes the finished file to the disk, moves it over the final name and
    // flushes the folder, so that a power cut leaves the old file or the new
    // one. False, with errno set, when that fails; the temporary file is then
    // removed.
    bool Commit();
    // Removes the temporary file, if any.
    void Discard();

    // The message for a failure `error` (an errno) to write `name`.
    static QString Failure(const QString& name, int error);

    // Removes every temporary file this process is writing; safe to call from
    // a signal handler, for a program that is about to end at once.
    static void DiscardAllNow();

private:
    void Release();

    QByteArray FFinal;
    QByteArray FPart;
    int FDescriptor = -1;
    int FSlot = -1; // where DiscardAllNow finds the name
};
