#pragma once

#include "core/TBackgroundKind.h"
#include "core/TRecordingJobOptions.h"
#include "core/TRecordingParameters.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What `vistrel [RECORDING.eyd] [--video FILE | --picture FILE]
// [--eyedat-size WxH] [--player-size WxH] [--speed X]` asks for.
struct TCommandLineOptions
{
    using TBackground = TBackgroundKind;

    bool Help = false;
    bool Version = false;
    QString Recording;
    TBackground Background = TBackground::None;
    QString BackgroundFile;
    std::optional<QSize> EyedatSize;
    std::optional<QSize> PlayerSize;
    // One of the playback speeds offered.
    std::optional<double> Speed;

    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TCommandLineOptions Parse(const QStringList& arguments);
    static QString Usage();
    // Gives a job the recording, background and sizes named here; sizes not
    // given keep the job's own.
    void ApplyTo(TRecordingJobOptions& job) const;
    // Gives the window's recording the same; the file of a background kind not
    // named here stays as it was.
    void ApplyTo(TRecordingParameters& recording) const;
};
