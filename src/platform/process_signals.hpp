// The process's signals: the terminating ones recorded, a stop and a
// continue that hand the terminal back and forth, and what the console shares
// with the handlers (the modes to put back, the key mode, the wake-up pipe).
#pragma once

#include <termios.h>

namespace pe {

// Terminating signals. SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGIO and SIGSTKFLT (and SIGINT
// outside key mode) are recorded by a handler, installed without
// SA_RESTART, which also restores the terminal; waiting reads and stalled
// console writes return on them and the walk polls between days. SIGPIPE and
// SIGXFSZ are ignored so that a closed console and a file over the size
// limit are write errors. SIGTSTP puts back the terminal's modes as found and
// stops the program; SIGCONT puts back the program's mode (the keys of the
// banner and the walk), which the shell changed meanwhile.
void InstallSignalHandlers();
// SIGPIPE and SIGXFSZ ignored alone, for a run that needs no other handler:
// its failed writes then say why.
void IgnoreWriteSignals();
// The terminating signal received, or 0.
int PendingTerminationSignal() noexcept;
// True, once, when SIGINT arrived in key mode (during the walk it counts as a key press).
bool TakeInterrupt() noexcept;

// What the console shares with the handlers.
//
// HoldSavedTerminal: the modes put back at exit and on a terminating signal,
// where no console object is at hand; false (and nothing held) when another
// console's are held already. ReleaseSavedTerminal lets them go.
// HoldKeyTerminal: the key mode put back when the program is continued after
// a stop. SetKeyMode: SIGINT is a key press while on.
// WakeReadFd: the read end of the pipe a handler writes to, so that a poll
// entered just after the flags were tested still wakes (-1 before
// InstallSignalHandlers); DrainWakePipe empties it.
bool HoldSavedTerminal(int fd, const termios& modes) noexcept;
void ReleaseSavedTerminal() noexcept;
void HoldKeyTerminal(const termios& modes) noexcept;
void ReleaseKeyTerminal() noexcept;
void SetKeyMode(bool on) noexcept;
int WakeReadFd() noexcept;
void DrainWakePipe() noexcept;

}  // namespace pe
