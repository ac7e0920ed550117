#pragma once

#include "core/TJobReporter.h"

// The one shape of the program's long pieces of work: an export, a batch of
// exports, a heat map. Run does the work on the calling thread, telling the
// reporter how far it has come and ending early once it says to stop; a
// failure is thrown as std::runtime_error with the message for "Error: %s".
// What the work made is the job's Result(), read once Run has returned.
// The command line runs a job where it stands; the window hands it to a
// TJobThread.
class TJob
{
public:
    virtual ~TJob() = default;
    virtual void Run(TJobReporter& reporter) = 0;
};
