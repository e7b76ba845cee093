#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, the task bar's close, a closed terminal) end the
// game as closing the window does: the handler only notes the signal; the run loop reads the
// note between frames, lets the frame in progress end and returns, and the save is folded and
// closed on the way out. A second signal while the game closes takes the process at once.

// Installs the handlers; the note starts clear.
void InstallStopSignals();
// The signal that asked the game to stop, or 0.
int StopSignal();
// Puts the default handlers back.
void RemoveStopSignals();
