// A run of the real program as a plain process: chosen standard streams
// (captured pipes, /dev/null, closed, or a descriptor of the test's), an
// environment, a file size limit; signal it and see how it ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pty_session.hpp"

namespace pe::e2e {

// What a standard stream of the child is.
inline constexpr int Captured = -1;  // a pipe read by ChildProcess (the default for output)
inline constexpr int DevNull = -2;   // /dev/null (the default for input)
inline constexpr int Closed = -3;    // not open at all

struct ChildSetup {
    std::vector<std::string> args;       // the program's arguments
    std::filesystem::path directory;     // its working directory (the current one if empty)
    int in = DevNull, out = Captured, err = Captured;  // or a descriptor of the test's
    long long fileSizeLimit = -1;        // RLIMIT_FSIZE in bytes, none if negative
    long long memoryLimit = -1;          // RLIMIT_AS in bytes, none if negative
    std::vector<std::string> environment;  // "NAME=value" to set, "NAME" to remove
};

class ChildProcess {
public:
    explicit ChildProcess(const ChildSetup& setup);
    // Kills the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int sig);
    // Waits for the end, reading the captured streams meanwhile.
    Ending WaitForEnd(Clock::duration patience = Patience);
    const std::string& Out() const { return out_; }
    const std::string& Err() const { return err_; }

private:
    void Drain(int timeoutMs);

    pid_t pid_ = -1;
    int outPipe_ = -1;
    int errPipe_ = -1;
    std::string out_;
    std::string err_;
    Ending ending_;
};

// One batch run of the program in a directory, to its end.
struct BatchRun {
    Ending ending;
    std::string out, err;
};
BatchRun RunBatchIn(const std::filesystem::path& directory, const std::vector<std::string>& args);

// The arguments followed by more arguments.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more);
// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace pe::e2e
