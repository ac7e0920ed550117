#include "player/TInterruptSignals.h"

#include "video/TPartFile.h"

#include <csignal>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

volatile std::sig_atomic_t GReceived = 0;

extern "C" void NoteSignal(int signal)
{
    if (GReceived == 0) {
        GReceived = signal;
        return;
    }
    if (signal == SIGPIPE)
        return;
    // Only what is safe in a handler: the temporary files go, nothing is finished.
    TPartFile::DiscardAllNow();
    static const char said[] = "\nStopped at once; no file was finished.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said, sizeof said - 1);
    ::_exit(128 + signal);
}

} // namespace

void TInterruptSignals::Install()
{
    struct sigaction action
    {
    };
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : Signals)
        sigaddset(&action.sa_mask, signal);
    // Restarted calls keep file and terminal I/O from failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        sigaction(signal, &action, nullptr);
}

int TInterruptSignals::Received()
{
    return GReceived;
}
