#pragma once

#include "core/TEnvironmentSettings.h"
#include "core/TMrudList.h"

#include <QString>

// What the window keeps in its settings file: the drawing and export settings
// in force and the recently used directories. A failure to read or write the
// file is shown as "Error: %s" and the player goes on; what was read before the
// failure stays in force. The window takes these as its own members.
class TPlayerSettings
{
public:
    // The file is "Vistrel.ini" in `directory`, or beside the executable when it is empty.
    explicit TPlayerSettings(const QString& directory);

    const TEnvironmentSettings& Settings() const { return FSettings; }
    QString SettingsPath() const { return FSettingsPath; }
    const TMrudList& Mruds() const { return FMruds; }

    void LoadSettings();
    void SaveSettings();

protected:
    TEnvironmentSettings FSettings;
    QString FSettingsPath;
    TMrudList FMruds;
};
