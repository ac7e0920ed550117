// Reads arbitrary bytes as the settings file. Whatever it holds, the values
// read lie within their limits, and writing them and reading the result gives
// the same values and directories, without a complaint.
#include "core/TSettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const TSettingsFile file(TSettingsFile::PathIn(dir.path()));
    {
        QFile raw(file.Path());
        if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        raw.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TEnvironmentSettings settings;
    TMrudList mruds;
    try {
        file.Read(settings, mruds);
    } catch (const std::exception&) {
    }
    for (const TEnvironmentSettings::TField& field : TEnvironmentSettings::Fields()) {
        const int value = field.Get(settings);
        if (field.Kind != TEnvironmentSettings::TField::Color && (value < field.Min || value > field.Max))
            std::abort();
    }
    file.Write(settings, mruds);
    TEnvironmentSettings again;
    TMrudList mrudsAgain;
    file.Read(again, mrudsAgain);
    if (!(again == settings) || mrudsAgain.Directories() != mruds.Directories())
        std::abort();
    return 0;
}
