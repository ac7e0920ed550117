#pragma once

#include <QString>

// The name Save As offers: the recording's name with the ending of the kind of
// video written last (".avi" at first), in the folder written to last (the
// recording's own at first), numbered on so that it names no existing file.
class TSuggestedFileName
{
public:
    static QString For(const QString& recording, const QString& previous);
};
