#include "platform/console.hpp"

#include <limits.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/io_error.hpp"
#include "platform/process_signals.hpp"

namespace pe {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view ClearAndHome = "\x1b[H\x1b[2J";
constexpr std::size_t OutputFlushSize = 64 * 1024;
constexpr std::size_t MaxWordLength = 1024;
// Long enough for the rest of an escape sequence, which a terminal sends in
// one go, and short enough that a lone Esc feels immediate.
constexpr std::chrono::milliseconds EscapeSequenceTimeout{50};

void SetModes(int fd, const termios& modes) noexcept
{
    while (tcsetattr(fd, TCSANOW, &modes) < 0 && errno == EINTR) {
    }
}

int MillisecondsUntil(const std::optional<Clock::time_point>& deadline)
{
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A terminal that takes the clear-screen sequence: a named terminal type other than "dumb".
bool TerminalCanClear()
{
    const char* type = std::getenv("TERM");
    return type != nullptr && *type != '\0' && std::string_view(type) != "dumb";
}

// True when `fd` takes a write at once (after a terminating signal nothing may wait).
bool WritableNow(int fd)
{
    pollfd writable{fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&writable, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (writable.revents & POLLOUT) != 0;
}

enum class Wait { Ready, End, TimedOut, Interrupted };

}  // namespace

struct Console::State {
    int in;
    int out;
    bool inTty;
    bool outTty;
    bool canClear;                  // output is a terminal that takes the clear-screen sequence
    std::optional<termios> saved;   // the modes found at construction (input is a terminal)
    bool ownsSavedTerminal = false; // this console's modes are the ones restored at exit
    std::string output;
    std::string input;              // read ahead, shared by words and keys
    std::size_t next = 0;

    State(int inputFd, int outputFd)
        : in(inputFd), out(outputFd), inTty(isatty(inputFd) == 1), outTty(isatty(outputFd) == 1),
          canClear(outTty && TerminalCanClear())
    {
        termios modes{};
        if (inTty && tcgetattr(in, &modes) == 0) saved = modes;
    }

    // Makes an unread input byte available, waiting until `deadline` (for
    // ever without one). Throws TerminationRequested when a terminating
    // signal has arrived; with `keyWait`, a SIGINT in key mode ends the wait.
    Wait Fill(const std::optional<Clock::time_point>& deadline, bool keyWait)
    {
        if (next < input.size()) return Wait::Ready;
        input.clear();
        next = 0;
        for (;;) {
            if (const int sig = PendingTerminationSignal()) throw TerminationRequested(sig);
            if (keyWait && TakeInterrupt()) return Wait::Interrupted;
            pollfd fds[2] = {{in, POLLIN, 0}, {WakeReadFd(), POLLIN, 0}};
            const int ready = poll(fds, 2, MillisecondsUntil(deadline));
            if (ready < 0) {
                if (errno == EINTR) continue;
                return Wait::End;
            }
            if (ready == 0) return Wait::TimedOut;
            if (fds[1].revents != 0) DrainWakePipe();
            if (fds[0].revents == 0) continue;
            char chunk[4096];
            const ssize_t got = read(in, chunk, sizeof chunk);
            if (got > 0) {
                input.assign(chunk, static_cast<std::size_t>(got));
                return Wait::Ready;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return Wait::End;  // end of file, or a terminal that has gone away (EIO)
        }
    }

    // The next input byte, not taken; -1 at the end of input or after the deadline.
    int Peek(const std::optional<Clock::time_point>& deadline = std::nullopt)
    {
        return Fill(deadline, false) == Wait::Ready ? static_cast<unsigned char>(input[next]) : -1;
    }

    int Take()
    {
        const int c = Peek();
        if (c >= 0) ++next;
        return c;
    }

    // After an Esc: takes the rest of an escape sequence (ESC [ ... final byte,
    // or ESC O and one byte) if it follows at once. A lone Esc takes nothing.
    bool TakeEscapeSequence()
    {
        const auto soon = [] { return Clock::now() + EscapeSequenceTimeout; };
        const int introducer = Peek(soon());
        if (introducer != '[' && introducer != 'O') return false;
        ++next;
        if (introducer == 'O') {
            if (Peek(soon()) >= 0) ++next;
            return true;
        }
        // Parameter and intermediate bytes (0x20-0x3f), then the final byte (0x40-0x7e).
        for (int b = Peek(soon()); b >= 0x20 && b <= 0x7e; b = Peek(soon())) {
            ++next;
            if (b >= 0x40) break;
        }
        return true;
    }
};

Console::Console() : Console(STDIN_FILENO, STDOUT_FILENO) {}

Console::Console(int inputFd, int outputFd) : state_(std::make_unique<State>(inputFd, outputFd))
{
    if (state_->saved) state_->ownsSavedTerminal = HoldSavedTerminal(state_->in, *state_->saved);
}

Console::~Console()
{
    try {
        Flush();
    } catch (const IoError&) {
        // The console is gone: there is nobody left to tell.
    } catch (const TerminationRequested&) {
        // Stalled after a signal: what it did not take is dropped.
    }
    RestoreTerminal();
    if (state_->ownsSavedTerminal) ReleaseSavedTerminal();
}

bool Console::InputIsTerminal() const noexcept { return state_->inTty; }
bool Console::OutputIsTerminal() const noexcept { return state_->outTty; }

void Console::ClearScreen()
{
    if (state_->canClear) Write(ClearAndHome);
}

void Console::Write(std::string_view text)
{
    state_->output.append(text);
    if (state_->output.size() >= OutputFlushSize) Flush();
}

void Console::WriteLine(std::string_view text)
{
    state_->output.append(text);
    state_->output.push_back('\n');
    if (state_->output.size() >= OutputFlushSize) Flush();
}

void Console::Flush()
{
    std::string& pending = state_->output;
    std::size_t done = 0;
    while (done < pending.size()) {
        // After a terminating signal a stalled console (a pipe nobody reads,
        // a stopped terminal) may not hold the run: what cannot go out at
        // once is dropped, in pieces a pipe takes whole.
        std::size_t piece = pending.size() - done;
        if (const int sig = PendingTerminationSignal()) {
            if (!WritableNow(state_->out)) {
                pending.clear();
                throw TerminationRequested(sig);
            }
            piece = std::min<std::size_t>(piece, PIPE_BUF);
        }
        const ssize_t wrote = write(state_->out, pending.data() + done, piece);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;  // a signal: the loop's head decides
        } else if (wrote < 0 && errno == EAGAIN) {  // a non-blocking descriptor inherited from the caller
            pollfd writable{state_->out, POLLOUT, 0};
            poll(&writable, 1, -1);
        } else {
            const int err = wrote < 0 ? errno : EIO;
            pending.clear();
            if (err == EPIPE) throw BrokenPipe();
            throw IoError(IoWriteFailed, "standard output", std::strerror(err));
        }
    }
    pending.clear();
}

std::optional<std::string> Console::ReadWord()
{
    Flush();
    State& s = *state_;
    int c;
    while ((c = s.Peek()) >= 0 && IsBlank(c)) ++s.next;
    if (c < 0) return std::nullopt;
    // A word longer than any number is cut short and marked, so that it
    // is refused as a number however long the line; memory stays bounded.
    std::string word;
    bool cut = false;
    while ((c = s.Peek()) >= 0 && !IsBlank(c)) {
        if (word.size() < MaxWordLength) {
            word.push_back(static_cast<char>(c));
        } else {
            cut = true;
        }
        ++s.next;
    }
    if (cut) word += "...";
    while ((c = s.Take()) >= 0 && c != '\n') {
    }
    return word;
}

bool Console::KeyPending()
{
    State& s = *state_;
    if (s.next < s.input.size()) return true;
    // Readable also covers the end of input and a hung-up terminal: both end the walk.
    pollfd readable{s.in, POLLIN, 0};
    int ready;
    do {
        ready = poll(&readable, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

int Console::ReadKey()
{
    Flush();
    State& s = *state_;
    switch (s.Fill(std::nullopt, true)) {
    case Wait::Ready: break;
    case Wait::Interrupted: return KeyCtrlC;
    case Wait::End:
    case Wait::TimedOut: return KeyEndOfInput;
    }
    const int c = s.Take();
    if (c == '\r' || c == '\n') return KeyEnter;
    if (c != KeyEsc) return c;
    return s.TakeEscapeSequence() ? KeyOther : KeyEsc;
}

void Console::DiscardTypeAhead()
{
    State& s = *state_;
    if (!s.inTty) return;
    s.input.clear();
    s.next = 0;
    while (tcflush(s.in, TCIFLUSH) < 0 && errno == EINTR) {
    }
}

void Console::EnterKeyMode()
{
    if (state_->saved) {
        termios keys = *state_->saved;
        keys.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);  // Ctrl+C, Ctrl+Z, Ctrl+V are keys,
        keys.c_iflag &= ~IXON;                              // and so are Ctrl+S and Ctrl+Q
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        if (state_->ownsSavedTerminal) HoldKeyTerminal(keys);
        SetModes(state_->in, keys);
    }
    SetKeyMode(true);
}

void Console::EnterLineMode() { RestoreTerminal(); }

void Console::RestoreTerminal() noexcept
{
    SetKeyMode(false);
    if (state_->ownsSavedTerminal) ReleaseKeyTerminal();
    if (state_->saved) SetModes(state_->in, *state_->saved);
}

}  // namespace pe
