#pragma once

// The signals that end a command-line job: Ctrl+C (SIGINT), SIGTERM, SIGHUP
// (the terminal closed), SIGQUIT (Ctrl+\) and SIGPIPE (whoever read the output
// went away). The first only notes the signal, and the job's reporter looks
// at it between steps, so an export finishes its file with the frames written
// so far. A second one abandons at once: every temporary file goes, the
// earlier files stay as they were, and the program ends with 128 + the
// signal. A repeated SIGPIPE, which every later write to the gone reader
// raises, is no second signal.
class TInterruptSignals
{
public:
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
};
