#include "core/TFileIdentity.h"

#include <QFile>

#include <filesystem>
#include <system_error>

bool TFileIdentity::Same(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), error);
}
