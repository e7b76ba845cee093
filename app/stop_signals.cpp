#include "app/stop_signals.h"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, not <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t stopSignal = 0;

// Async-signal-safe: one store to a sig_atomic_t.
void NoteStop(int signal) { stopSignal = signal; }

}  // namespace

void InstallStopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next signal of the kind has its default effect, so a game
    // that does not close (a stuck disk) still goes at a second Ctrl-C.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }

void RemoveStopSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}
