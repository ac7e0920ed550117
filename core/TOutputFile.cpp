#include "core/TOutputFile.h"

#include "core/TOutputPolicy.h"

void TOutputFile::Write(const QString& fileName, const QByteArray& bytes)
{
    TOutputPolicy::Write(fileName, TOutputPolicy::TKind::Text, {}, bytes);
}
