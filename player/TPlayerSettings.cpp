/*
 * Holds the settings and recent directories that are read from and written to one settings file,
 * whose path is fixed at construction.
 */
#include "player/TPlayerSettings.h"

#include "core/TSettingsFile.h"
#include "menus/TUserDialogs.h"

TPlayerSettings::TPlayerSettings(const QString& directory)
    : FSettingsPath(directory.isEmpty() ? TSettingsFile::DefaultPath() : TSettingsFile::PathIn(directory))
{
}

void TPlayerSettings::LoadSettings()
{
    // Any std::exception from the file is shown and swallowed, so the caller carries on.
    try {
        TSettingsFile(FSettingsPath).Read(FSettings, FMruds);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}

void TPlayerSettings::SaveSettings()
{
    try {
        TSettingsFile(FSettingsPath).Write(FSettings, FMruds);
    } catch (const std::exception& e) {
        TUserDialogs::ShowError(e);
    }
}
