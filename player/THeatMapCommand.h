#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;
struct TEnvironmentSettings;
class TFHeatMap;
class TRecordingSession;

// Tools > Heat Map...: the heat map window over the open recording, made at
// its first showing, over the range while range mode is on and over the frame
// of the time shown.
class THeatMapCommand
{
public:
    // `settingsPath` names the settings file, which the window never writes over.
    THeatMapCommand(QWidget& owner, const TRecordingSession& session, const TEnvironmentSettings& settings,
                    const QString& settingsPath, std::function<int()> currentTime);

    void Execute();
    // With the recording that it shows.
    void Close();

private:
    QImage Compose(bool samples) const;

    QWidget& FOwner;
    const TRecordingSession& FSession;
    const TEnvironmentSettings& FSettings;
    QString FSettingsPath;
    std::function<int()> FCurrentTime;
    TFHeatMap* FWindow = nullptr;
};
