#include "platform/process_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace pe {

namespace {

// The signals that end a run (SIGINT in key mode is a key instead). All are
// caught so that the terminal is restored and the file keeps its lines.
// Every signal whose default would end the program without a core (and
// SIGQUIT, which would with one).
constexpr int TerminatingSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                      SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,  SIGIO,   SIGSTKFLT};

// What the signal handler reads or writes: the only state outside objects.
volatile std::sig_atomic_t terminationSignal = 0;
volatile std::sig_atomic_t interruptPending = 0;
volatile std::sig_atomic_t keyMode = 0;     // SIGINT is a key press while set
volatile std::sig_atomic_t wakeReadFd = -1; // self-pipe: a handler wakes any waiting poll,
volatile std::sig_atomic_t wakeWriteFd = -1;// even one entered just after the flags were tested

// The terminal modes to put back at exit and on a terminating signal, where
// no Console object is at hand. `valid` guards `modes` against a handler that
// runs while they are being written.
struct SavedTerminal {
    int fd = -1;
    termios modes{};
};
SavedTerminal savedTerminal;
volatile std::sig_atomic_t savedTerminalValid = 0;

void RestoreSavedTerminal() noexcept
{
    if (savedTerminalValid) tcsetattr(savedTerminal.fd, TCSANOW, &savedTerminal.modes);
}

// The key mode in force (banner, walk), to put back when the program is
// continued after a stop: the shell that stopped it has set its own modes.
termios keyTerminal{};
volatile std::sig_atomic_t keyTerminalValid = 0;

// The terminal is ours to set only while we are its foreground (a change
// from the background would stop us again).
bool InForeground(int fd) noexcept { return tcgetpgrp(fd) == getpgrp(); }

// SIGTSTP: the terminal as it was found goes back to the shell, then the
// program stops; SIGCONT: the program's own mode comes back.
void OnStop(int)
{
    const int savedErrno = errno;
    if (savedTerminalValid && InForeground(savedTerminal.fd)) RestoreSavedTerminal();
    raise(SIGSTOP);  // stops at once, as SIGTSTP's default would
    errno = savedErrno;
}

void OnContinue(int)
{
    const int savedErrno = errno;
    if (savedTerminalValid && InForeground(savedTerminal.fd)) {
        if (keyMode && keyTerminalValid) tcsetattr(savedTerminal.fd, TCSANOW, &keyTerminal);
        else RestoreSavedTerminal();
    }
    errno = savedErrno;
}

void OnSignal(int sig)
{
    const int savedErrno = errno;
    if (sig == SIGINT && keyMode) {
        interruptPending = 1;
    } else {
        if (terminationSignal == 0) terminationSignal = sig;
        RestoreSavedTerminal();  // tcsetattr is async-signal-safe
    }
    if (wakeWriteFd >= 0) {
        const char byte = 0;
        if (write(wakeWriteFd, &byte, 1) < 0) {
            // The pipe is full: a wake-up is already pending.
        }
    }
    errno = savedErrno;
}

}  // namespace

bool HoldSavedTerminal(int fd, const termios& modes) noexcept
{
    if (savedTerminalValid) return false;
    savedTerminal.fd = fd;
    savedTerminal.modes = modes;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // modes complete before they count
    savedTerminalValid = 1;
    // An exit() from anywhere skips the console's destructor but not this.
    static const bool registered = std::atexit(RestoreSavedTerminal) == 0;
    static_cast<void>(registered);
    return true;
}

void ReleaseSavedTerminal() noexcept { savedTerminalValid = 0; }

void HoldKeyTerminal(const termios& modes) noexcept
{
    keyTerminalValid = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    keyTerminal = modes;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    keyTerminalValid = 1;
}

void ReleaseKeyTerminal() noexcept { keyTerminalValid = 0; }

void SetKeyMode(bool on) noexcept { keyMode = on ? 1 : 0; }

int WakeReadFd() noexcept { return wakeReadFd; }

void DrainWakePipe() noexcept
{
    char sink[64];
    while (read(wakeReadFd, sink, sizeof sink) > 0) {
    }
}


void InstallSignalHandlers()
{
    if (wakeWriteFd < 0) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeReadFd = fds[0];
            wakeWriteFd = fds[1];
        }
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : TerminatingSignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read or write returns at once
    for (const int sig : TerminatingSignals) sigaction(sig, &action, nullptr);

    // A stop gives the shell its terminal back; a continue takes the program's mode again.
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &stop, nullptr);
    struct sigaction resume {};
    resume.sa_handler = OnContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &resume, nullptr);

    IgnoreWriteSignals();
}

void IgnoreWriteSignals()
{
    // A closed console and a file over the size limit are write errors, reported, not deaths.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

int PendingTerminationSignal() noexcept { return terminationSignal; }

bool TakeInterrupt() noexcept
{
    if (!interruptPending) return false;
    interruptPending = 0;
    return true;
}

}  // namespace pe
