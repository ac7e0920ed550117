#pragma once

#include <QString>

// Whether two names reach one file, through links, ".." or a folder's other
// names. Two names of files that are not there yet are one file when they
// lead to the same place; a file that is there is never one that is not.
class TFileIdentity
{
public:
    static bool Same(const QString& a, const QString& b);
};
