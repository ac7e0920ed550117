#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// A temporary stream a command writes to where a terminal would be, read back
// as text once the command is done.
class TCapturedStream
{
public:
    TCapturedStream() : FFile(std::tmpfile()) {}
    TCapturedStream(const TCapturedStream&) = delete;
    TCapturedStream& operator=(const TCapturedStream&) = delete;
    ~TCapturedStream() { std::fclose(FFile); }

    std::FILE* File() const { return FFile; }

    QString Text() const
    {
        std::rewind(FFile);
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, FFile)) > 0;)
            bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    std::FILE* FFile;
};
