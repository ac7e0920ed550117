#include "core/TFileIdentity.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {
std::filesystem::path PathOf(const QString& name)
{
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(name).toStdString());
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}
} // namespace

bool TFileIdentity::Same(const QString& a, const QString& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(PathOf(a), PathOf(b), error))
        return true;
    // An error means neither is there: a settings file not written yet is
    // still the one the program will read.
    if (!error)
        return false;
    std::error_code errorA, errorB;
    const std::filesystem::path placeA = std::filesystem::weakly_canonical(PathOf(a), errorA);
    const std::filesystem::path placeB = std::filesystem::weakly_canonical(PathOf(b), errorB);
    return !errorA && !errorB && placeA == placeB;
}
