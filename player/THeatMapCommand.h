#pragma once

#include "core/TJobThread.h"
#include "dialogs/TFHeatMap.h"

#include <QString>

#include <memory>

class QWidget;
struct TEnvironmentSettings;
class TGroupHeatMapJob;
class TPlaybackController;
class TRecordingSession;

// Tools > Heat Map...: the heat map window over the open recording, made at
// its first showing, over the range while range mode is on and over the frame
// of the time shown. The map of a list's recordings is a job on a worker
// thread of its own, read with the open recording's sizes and background.
class THeatMapCommand
{
public:
    // `settingsPath` names the settings file, which the window never writes over.
    THeatMapCommand(QWidget& owner, const TRecordingSession& session, const TPlaybackController& playback,
                    const TEnvironmentSettings& settings, const QString& settingsPath);
    ~THeatMapCommand();

    void Execute();
    // With the recording that it shows; stops a job under way.
    void Close();

private:
    void Compose(const TFHeatMap::TChoices& choices);
    void Start(std::unique_ptr<TGroupHeatMapJob> job, const QStringList& inputs);
    void Finish(const QString& error);

    QWidget& FOwner;
    const TRecordingSession& FSession;
    const TPlaybackController& FPlayback;
    const TEnvironmentSettings& FSettings;
    QString FSettingsPath;
    TFHeatMap* FWindow = nullptr;
    // The job outlives the thread that runs it. A choice made while it runs
    // stops it and waits, without an event loop of its own, as the next job.
    std::unique_ptr<TGroupHeatMapJob> FJob;
    std::unique_ptr<TGroupHeatMapJob> FNextJob;
    QStringList FJobInputs;
    QStringList FNextInputs;
    bool FJobWanted = false; // false once a later choice has been shown without it
    TJobThread FThread;
};
