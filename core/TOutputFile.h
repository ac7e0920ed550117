#pragma once

#include <QByteArray>
#include <QString>

// How the small text files Vistrel writes reach the disk: under a temporary
// name in the target's folder, synced, then renamed over the target, so the
// target holds either its old contents or all of the new ones.
class TOutputFile
{
public:
    // Throws std::runtime_error "Cannot write FILE: reason" on failure, the
    // target then untouched.
    static void Write(const QString& fileName, const QByteArray& bytes);
};
