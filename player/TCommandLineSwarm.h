#pragma once

#include "core/TSwarmOptions.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

// `vistrel --swarm OUT.mp4 --list LIST.csv --video SCENE.avi [--player-size WxH]
// [--range START-END] [--fps N] [--codec FOURCC] [--quality NAME] [--trail MS]`:
// many participants over one video, without a window.
class TCommandLineSwarm
{
public:
    static bool IsSwarmCommand(const QStringList& arguments);
    // The arguments after the program name. Throws std::runtime_error with a
    // message for the person at the terminal.
    static TSwarmOptions Parse(const QStringList& arguments);
    static QString Usage();
    // The swarm's options, and the window's that it refuses.
    static const std::vector<TOption<TSwarmOptions>>& Options();

    // Writes the swarm the arguments ask for with the settings file at
    // `settingsPath`, as --export writes its video: the same progress,
    // messages and exit codes.
    static int Run(const QStringList& arguments, const QString& settingsPath, std::FILE* out, std::FILE* err);
};
