#pragma once

#include <QImage>
#include <QString>

class QWidget;
struct TEnvironmentSettings;
class TFHeatMap;
class TPlaybackController;
class TRecordingSession;

// Tools > Heat Map...: the heat map window over the open recording, made at
// its first showing, over the range while range mode is on and over the frame
// of the time shown.
class THeatMapCommand
{
public:
    // `settingsPath` names the settings file, which the window never writes over.
    THeatMapCommand(QWidget& owner, const TRecordingSession& session, const TPlaybackController& playback,
                    const TEnvironmentSettings& settings, const QString& settingsPath);

    void Execute();
    // With the recording that it shows.
    void Close();

private:
    QImage Compose(bool samples) const;

    QWidget& FOwner;
    const TRecordingSession& FSession;
    const TPlaybackController& FPlayback;
    const TEnvironmentSettings& FSettings;
    QString FSettingsPath;
    TFHeatMap* FWindow = nullptr;
};
