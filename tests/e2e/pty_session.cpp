/*
 * Starts a program on a new pseudo-terminal through forkpty and lets a caller drive it from the
 * master side. Terminal output is collected in one growing buffer by ReadSome, and the waiting
 * methods call it in a loop until their condition holds, their deadline passes or, for some, the
 * output ends. Expect also keeps a position in that buffer, so successive calls match successive
 * pieces of text. The process's end is recorded once in ending_, which the destructor consults
 * before it kills anything. The free functions at the end turn raw output into plain lines and
 * screens for comparison.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace pe::e2e {

namespace fs = std::filesystem;

namespace {

// Reads errno at the moment of the call, so it must directly follow the call that failed.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

fs::path MakeTemporaryDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "pe-e2e-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the path has to be in a writable string.
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    return pattern;
}

int MillisecondsUntil(Clock::time_point deadline)
{
    // Rounding up matters: with 0.4 ms left this gives 1, where truncation would give 0 and make
    // the callers spin until the deadline. A deadline already past gives 0, so poll still reports
    // bytes that are waiting. The cap of 1000 means one poll may return before a distant deadline;
    // callers loop and check the clock themselves.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Ending& e)
{
    switch (e.how) {
    case Ending::How::StillRunning: return out << "still running";
    case Ending::How::Exited: return out << "exit status " << e.value;
    case Ending::How::Killed: return out << "killed by signal " << e.value;
    }
    return out;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        // The "=" belongs to the prefix so that "PATH=/bin" replaces PATH but leaves PATHEXT
        // alone. A bare "PATH" gives the same prefix, removes the entry and adds nothing below.
        // Changes apply in order, so the last one for a name wins.
        const std::string prefix = change.substr(0, change.find('=')) + "=";
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; }),
                  env.end());
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

PtySession::PtySession(const std::vector<std::string>& args, const std::function<void(termios&)>& adjustModes,
                       const std::vector<std::string>& environment)
    : directory_(MakeTemporaryDirectory())
{
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> words{PE_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into the strings of words, which must not be resized or changed until
    // execve has used them; env and envp are tied in the same way.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = EnvironmentWith(environment);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string directory = directory_.string();

    // The child waits on this pipe until the terminal's starting modes are set and recorded.
    int go[2];
    // Close-on-exec keeps the pipe's ends out of the started program.
    if (pipe2(go, O_CLOEXEC) != 0) Fail("pipe2");
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 100;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) Fail("forkpty");
    if (pid_ == 0) {
        // The child must drop its own copy of the write end, or its read below would never see end
        // of file.
        close(go[1]);
        char byte;
        // No byte is ever sent: read returns 0 once the parent closes its write end, and only an
        // interrupted read is retried.
        while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        if (chdir(directory.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and stream buffers copied from the parent, which are the
        // parent's to run and flush. A failed chdir or execve thus shows up as exit status 127.
        _exit(127);
    }
    close(go[0]);
    // Programs started later, by other sessions too, must not inherit this master, since a stray
    // copy would keep the terminal open after this session closes it.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) Fail("tcgetattr");
    if (adjustModes) {
        adjustModes(modes);
        if (tcsetattr(master_, TCSANOW, &modes) != 0) Fail("tcsetattr");
    }
    // Read back rather than copied from modes, because tcsetattr reports success even when it
    // could apply only some of the changes.
    initialModes_ = Modes();
    // Releases the child, so it has to come after the modes are set and recorded.
    close(go[1]);
}

PtySession::~PtySession()
{
    // Once the process has been reaped its number may belong to another one, so only an unreaped
    // child is killed.
    if (ending_.how == Ending::How::StillRunning && pid_ > 0) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
    if (master_ >= 0) close(master_);
    std::error_code ignored;
    // The overload with an error code is used because a destructor must not throw.
    fs::remove_all(directory_, ignored);
}

void PtySession::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = write(master_, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            Fail("write to the terminal");
        }
        // write may accept only part of the bytes; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

void PtySession::Signal(int sig)
{
    if (kill(pid_, sig) != 0) Fail("kill");
}

bool PtySession::ReadSome(Clock::time_point deadline)
{
    if (outputEnded_) return false;
    pollfd readable{master_, POLLIN, 0};
    const int ready = poll(&readable, 1, MillisecondsUntil(deadline));
    // A timeout and a failed poll both return false without setting outputEnded_, so callers can
    // tell "nothing yet" from "nothing more".
    if (ready <= 0) return false;
    char chunk[8192];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got > 0) {
        output_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    outputEnded_ = true;  // EIO: every holder of the terminal's other side has closed it
    return false;
}

bool PtySession::Expect(std::string_view text, Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    std::size_t searchFrom = matchedUpTo_;
    for (;;) {
        const std::size_t at = output_.find(text, searchFrom);
        if (at != std::string::npos) {
            // The next call starts behind this match, so one occurrence never satisfies two calls.
            matchedUpTo_ = at + text.size();
            return true;
        }
        // Only the new output, and the tail a match may start in, is searched again.
        searchFrom = std::max(matchedUpTo_, output_.size() >= text.size() ? output_.size() - text.size() + 1 : 0);
        if (Clock::now() >= deadline) return false;
        if (!ReadSome(deadline) && outputEnded_) return false;
    }
}

bool PtySession::WaitUntil(const std::function<bool(const std::string&)>& done, Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (done(output_)) return true;
        if (Clock::now() >= deadline) return false;
        if (!ReadSome(deadline) && outputEnded_) return done(output_);
    }
}

termios PtySession::Modes() const
{
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) Fail("tcgetattr");
    return modes;
}

void PtySession::SetModes(const termios& modes)
{
    if (tcsetattr(master_, TCSANOW, &modes) != 0) Fail("tcsetattr");
}

bool PtySession::WaitForModes(const std::function<bool(const termios&)>& done, Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (done(Modes())) return true;
        if (Clock::now() >= deadline) return false;
        // A mode change does not wake poll, so the wait is cut into slices of 10 ms. After the
        // output has ended ReadSome returns at once, and the sleep keeps the loop from spinning.
        if (!ReadSome(std::min(deadline, Clock::now() + std::chrono::milliseconds(10))) && outputEnded_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void PtySession::Reap(bool block)
{
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    // 0 means the child is still running and -1 that waitpid failed; both leave ending_ as it was.
    if (got != pid_) return;
    if (WIFEXITED(status)) ending_ = ExitedWith(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) ending_ = {Ending::How::Killed, WTERMSIG(status)};
}

bool PtySession::WaitForStop(Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    while (ending_.how == Ending::How::StillRunning) {
        int status = 0;
        // WUNTRACED makes waitpid report stops as well. It can also collect the child's end, which
        // is reported only once, so that must be stored in ending_ here or WaitForEnd would never
        // learn of it.
        const pid_t got = waitpid(pid_, &status, WUNTRACED | WNOHANG);
        if (got == pid_ && WIFSTOPPED(status)) return true;
        if (got == pid_ && WIFEXITED(status)) ending_ = ExitedWith(WEXITSTATUS(status));
        if (got == pid_ && WIFSIGNALED(status)) ending_ = {Ending::How::Killed, WTERMSIG(status)};
        if (Clock::now() >= deadline) return false;
        if (!ReadSome(std::min(deadline, Clock::now() + std::chrono::milliseconds(10))) && outputEnded_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Ending PtySession::WaitForEnd(Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    while (ending_.how == Ending::How::StillRunning && Clock::now() < deadline) {
        Reap(false);
        if (ending_.how != Ending::How::StillRunning) break;
        // Keep reading: a program blocked on a full terminal would never end.
        if (!ReadSome(std::min(deadline, Clock::now() + std::chrono::milliseconds(50))) && outputEnded_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What it wrote before it ended is still waiting in the terminal.
    while (ending_.how != Ending::How::StillRunning && ReadSome(deadline)) {
    }
    // Still StillRunning if patience ran out first.
    return ending_;
}

std::vector<std::string> ScreenLines(std::string_view output)
{
    std::string text;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] != '\x1b') {
            text.push_back(output[i]);
            continue;
        }
        // ESC [ parameters and intermediates, then a final byte; or ESC and one byte.
        if (i + 1 < output.size() && output[i + 1] == '[') {
            // For ESC [ 3 1 m followed by H, i moves to the 3, stops at the m, and the outer loop
            // steps on to H. A sequence cut off at the end of the output is dropped.
            i += 2;
            while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7e)) ++i;
        } else {
            ++i;
        }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // "a\r\nb" gives "a" and "b", while "a\r\n" gives just "a", with no empty line after it.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::vector<std::string>> Screens(std::string_view output)
{
    constexpr std::string_view EraseDisplay = "\x1b[2J";
    std::vector<std::vector<std::string>> screens;
    for (;;) {
        const std::size_t at = output.find(EraseDisplay);
        // Without a further clearing, at is npos and substr takes all that is left. The first
        // entry is what came before the first clearing, possibly no lines at all, so two clearings
        // give three screens.
        screens.push_back(ScreenLines(output.substr(0, at)));
        if (at == std::string_view::npos) return screens;
        output.remove_prefix(at + EraseDisplay.size());
    }
}

}  // namespace pe::e2e
