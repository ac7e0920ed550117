#pragma once

// The log lines the libraries write on their own: FFmpeg's and libx264's
// (which reach the terminal through FFmpeg's log), and Qt's warnings about its
// runtime folder. A person running an export or a batch gets our own lines, which
// say what a failure means; these show only with --verbose.
class TLibraryLogs
{
public:
    static void Apply(bool verbose);
};
