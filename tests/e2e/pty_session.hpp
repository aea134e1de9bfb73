// A run of the real program on a pseudo-terminal of its own, in a fresh
// directory: type at it, read its screen, signal it, see how it ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pe::e2e {

using Clock = std::chrono::steady_clock;

// How long to wait for anything the program should do soon; generous, for a
// loaded machine. Only a failing test ever waits this long.
inline constexpr std::chrono::seconds Patience{60};

// How a process ended.
struct Ending {
    enum class How { StillRunning, Exited, Killed };
    How how = How::StillRunning;
    int value = 0;  // the exit status, or the signal that killed it

    friend bool operator==(const Ending& a, const Ending& b) { return a.how == b.how && a.value == b.value; }
    friend std::ostream& operator<<(std::ostream& out, const Ending& e);
};

inline Ending ExitedWith(int status) { return {Ending::How::Exited, status}; }

class PtySession {
public:
    // Starts the program with `args` in a new temporary directory, on a new
    // pseudo-terminal whose modes `adjustModes` may change before the start,
    // with this process's environment changed by `environment` (see
    // EnvironmentWith).
    explicit PtySession(const std::vector<std::string>& args = {},
                        const std::function<void(termios&)>& adjustModes = {},
                        const std::vector<std::string>& environment = {});
    // Kills the program if it still runs and removes the directory.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    const std::filesystem::path& Directory() const { return directory_; }

    // Types bytes at the terminal.
    void Send(std::string_view bytes);
    void Signal(int sig);

    // Everything the terminal received so far (line ends as CR LF).
    const std::string& Output() const { return output_; }

    // Reads output until `text` appears after the end of the previous match;
    // false if it did not in time or the program ended first.
    bool Expect(std::string_view text, Clock::duration patience = Patience);
    // Reads output until done(Output()) holds; false if it did not in time.
    bool WaitUntil(const std::function<bool(const std::string&)>& done, Clock::duration patience = Patience);

    // The terminal's modes now, and the ones the program started with.
    termios Modes() const;
    const termios& InitialModes() const { return initialModes_; }
    // Sets the terminal's modes from outside, as a shell does when it stops a job.
    void SetModes(const termios& modes);
    // Watches the modes (reading output meanwhile) until done(modes) holds.
    bool WaitForModes(const std::function<bool(const termios&)>& done, Clock::duration patience = Patience);

    // Waits until the program is stopped (SIGTSTP, SIGSTOP), as a shell
    // waits before it reports a stopped job and may continue it; false if it
    // did not stop in time or ended.
    bool WaitForStop(Clock::duration patience = Patience);

    // Waits for the program to end, reading all its output.
    Ending WaitForEnd(Clock::duration patience = Patience);

private:
    // Appends what arrives before `deadline`; false at the end of output or the deadline.
    bool ReadSome(Clock::time_point deadline);
    void Reap(bool block);

    std::filesystem::path directory_;
    int master_ = -1;
    pid_t pid_ = -1;
    termios initialModes_{};
    std::string output_;
    std::size_t matchedUpTo_ = 0;
    bool outputEnded_ = false;
    Ending ending_;
};

// This process's environment with changes: "NAME=value" sets, "NAME" removes.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// The lines of a piece of output as a screen shows them: escape sequences
// removed, split at line ends; a last line without a line end (a prompt)
// is kept.
std::vector<std::string> ScreenLines(std::string_view output);

// The output split at each clearing of the screen, as lines.
std::vector<std::vector<std::string>> Screens(std::string_view output);

}  // namespace pe::e2e
