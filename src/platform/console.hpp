// The text console: screen, prompts, typed answers and single keys, on a
// terminal or, when standard input is not one, on plain streams.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_signals.hpp"

namespace pe {

// Key codes returned by Console::ReadKey.
inline constexpr int KeyEsc = 27;
inline constexpr int KeyEnter = 13;
inline constexpr int KeyCtrlC = 3;
inline constexpr int KeyCtrlD = 4;
inline constexpr int KeyOther = 256;       // an arrow or function key (an escape sequence)
inline constexpr int KeyEndOfInput = -1;   // standard input has ended

// Thrown by ReadWord and ReadKey when a terminating signal (SIGTERM, SIGHUP,
// SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGINT outside key mode) arrives while
// they wait for input, and by Flush when one arrives while the console is
// stalled; the run then ends with status 128 + signal. Not an error, so not
// a std::exception.
struct TerminationRequested {
    explicit TerminationRequested(int sig) noexcept : signal(sig) {}
    int signal;
};

class Console {
public:
    // Uses file descriptors 0 and 1. When input is a terminal its modes are
    // saved here and restored by the destructor, by RestoreTerminal, at exit
    // and on the terminating signals.
    Console();
    // The same on other descriptors (which stay open afterwards).
    Console(int inputFd, int outputFd);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool InputIsTerminal() const noexcept;
    bool OutputIsTerminal() const noexcept;

    // Clears the screen and homes the cursor (only when output is a terminal
    // that takes it: TERM names a type, and not "dumb").
    void ClearScreen();
    // Buffered writes; throw IoError(IoWriteFailed) when the console can no
    // longer be written. After a terminating signal Flush waits for nothing:
    // what the console does not take at once is dropped and
    // TerminationRequested thrown.
    void Write(std::string_view text);
    void WriteLine(std::string_view text);
    void Flush();

    // Reads a typed line (canonical mode with echo on a terminal) and returns
    // its first word: blanks, tabs and empty lines before it are skipped, the
    // word ends at a blank, tab or the line end, the rest of the line is
    // discarded. Flushes output first. nullopt at the end of input.
    std::optional<std::string> ReadWord();

    // True when a key is waiting (on a non-terminal: a pending byte or the end
    // of input), without waiting.
    bool KeyPending();

    // Reads one key without echo (non-canonical mode on a terminal). A lone
    // Esc is KeyEsc; an escape sequence (arrows, function keys) is read whole
    // and returned as KeyOther; Enter is KeyEnter (CR or LF); other keys are
    // their byte value; KeyEndOfInput at the end of input. Flushes output
    // first. A SIGINT while it waits in key mode is the key Ctrl+C (3).
    int ReadKey();

    // Discards what was typed and not yet read (on a terminal only), so that
    // keys typed ahead during the dialog do not end the walk at once.
    void DiscardTypeAhead();

    // Key mode (no echo, non-canonical, Ctrl+C as a key) for the banner and the
    // walk; line mode (the saved modes) for the dialog. On a non-terminal only
    // the meaning of SIGINT changes.
    void EnterKeyMode();
    void EnterLineMode();
    void RestoreTerminal() noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// EnsureStandardDescriptors
//
// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
//
// Notes:
//  1. Called first thing: a descriptor opened later (the wake-up pipe, the
//     result file) would otherwise take the number of a closed standard
//     stream, and the console would read from itself or write into the file.
void EnsureStandardDescriptors() noexcept;

}  // namespace pe
