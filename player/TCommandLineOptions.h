#pragma once

#include "core/TRecordingParameters.h"

#include <QStringList>

#include <optional>

// What `vistrel [RECORDING.eyd] [--video FILE | --picture FILE]
// [--eyedat-size WxH] [--player-size WxH] [--speed X]` asks for.
struct TCommandLineOptions
{
    bool Help = false;
    bool Version = false;
    // Sizes not named keep their defaults.
    TRecordingParameters Recording;
    // One of the playback speeds offered.
    std::optional<double> Speed;

    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TCommandLineOptions Parse(const QStringList& arguments);
    static QString Usage();
};
