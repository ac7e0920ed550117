#pragma once

// Ctrl+C (SIGINT) and SIGTERM during a command-line job: the handler only
// notes the signal, and the job's reporter looks at it between steps, so an
// export finishes its file with the frames written so far. A second signal of
// the same kind ends the program at once.
class TInterruptSignals
{
public:
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
};
