#pragma once

#include <QString>

// Whether two names reach one file, through links, ".." or a folder's other
// names; a file that is not there is no other file.
class TFileIdentity
{
public:
    static bool Same(const QString& a, const QString& b);
};
