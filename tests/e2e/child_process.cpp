/*
 * Starts a program with fork and execve, gathers its output through pipes and reports how it
 * ended. The constructor wires the child's standard streams and keeps the read ends of the
 * captured ones. WaitForEnd alternates a non-blocking waitpid with Drain, which moves pipe data
 * into out_ and err_, then empties what is left. RunBatchIn does the whole cycle in one call.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sstream>
#include <system_error>

namespace pe::e2e {

namespace {

// Reads errno, so it must directly follow the call that failed.
[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

ChildProcess::ChildProcess(const ChildSetup& setup)
{
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> words{PE_BINARY};
    words.insert(words.end(), setup.args.begin(), setup.args.end());
    std::vector<char*> argv;
    // argv points into words, so words must not grow or change from here on.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = EnvironmentWith(setup.environment);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string directory = setup.directory.string();

    int outFds[2] = {-1, -1}, errFds[2] = {-1, -1};
    if (setup.out == Captured && pipe2(outFds, O_CLOEXEC) != 0) Fail("pipe2");
    if (setup.err == Captured && pipe2(errFds, O_CLOEXEC) != 0) Fail("pipe2");
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) Fail("open /dev/null");
    const int wanted[3] = {setup.in, setup.out == Captured ? outFds[1] : setup.out,
                           setup.err == Captured ? errFds[1] : setup.err};

    pid_ = fork();
    if (pid_ < 0) Fail("fork");
    if (pid_ == 0) {
        // Each standard descriptor from a copy above 2, so that no dup2 undoes another.
        int source[3];
        // Given wanted {0, 2, 1}, a direct dup2(2, 1) would overwrite 1 before it was copied to 2.
        // F_DUPFD with 3 also yields copies without close-on-exec, hence the close after each
        // dup2.
        for (int fd = 0; fd < 3; ++fd)
            source[fd] = wanted[fd] == Closed ? -1 : fcntl(wanted[fd] == DevNull ? nullFd : wanted[fd], F_DUPFD, 3);
        for (int fd = 0; fd < 3; ++fd) {
            if (source[fd] < 0) {
                close(fd);
            } else {
                dup2(source[fd], fd);
                close(source[fd]);
            }
        }
        if (setup.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.memoryLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(setup.memoryLimit), static_cast<rlim_t>(setup.memoryLimit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // An ignored signal stays ignored across execve, so the default action is restored first.
        signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
        if (directory.empty() || chdir(directory.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        // Reached when chdir or execve fails; _exit skips the exit handlers and stdio buffers
        // inherited from the test process.
        _exit(127);
    }
    close(nullFd);
    // While the parent held a write end, read would never report end of file and Drain could not
    // retire the pipe.
    if (outFds[1] >= 0) close(outFds[1]);
    if (errFds[1] >= 0) close(errFds[1]);
    outPipe_ = outFds[0];
    errPipe_ = errFds[0];
}

ChildProcess::~ChildProcess()
{
    // Once WaitForEnd has reaped the child its pid may belong to another process, so only an
    // unreaped one is killed.
    if (ending_.how == Ending::How::StillRunning && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outPipe_ >= 0) close(outPipe_);
    if (errPipe_ >= 0) close(errPipe_);
}

void ChildProcess::Signal(int sig)
{
    if (kill(pid_, sig) != 0) Fail("kill");
}

void ChildProcess::Drain(int timeoutMs)
{
    pollfd fds[2] = {{outPipe_, POLLIN, 0}, {errPipe_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    std::string* sinks[2] = {&out_, &err_};
    int* pipes[2] = {&outPipe_, &errPipe_};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].revents == 0) continue;
        char chunk[65536];
        // One read per ready stream takes at most 65536 bytes; callers loop for the rest.
        const ssize_t got = read(*pipes[i], chunk, sizeof chunk);
        if (got > 0) {
            sinks[i]->append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // End of file or a lasting error retires the pipe, while EINTR and EAGAIN leave it for
            // the next call.
            close(*pipes[i]);
            *pipes[i] = -1;  // poll ignores a negative descriptor
        }
    }
}

Ending ChildProcess::WaitForEnd(Clock::duration patience)
{
    const auto deadline = Clock::now() + patience;
    while (ending_.how == Ending::How::StillRunning && Clock::now() < deadline) {
        int status = 0;
        // Returns 0 while the child runs; draining between checks keeps a child that fills a pipe
        // from blocking forever.
        const pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
            if (WIFEXITED(status)) ending_ = ExitedWith(WEXITSTATUS(status));
            if (WIFSIGNALED(status)) ending_ = {Ending::How::Killed, WTERMSIG(status)};
            break;
        }
        Drain(20);
        if (outPipe_ < 0 && errPipe_ < 0) usleep(10000);
    }
    // What it wrote before it ended is still in the pipes.
    while (ending_.how != Ending::How::StillRunning && (outPipe_ >= 0 || errPipe_ >= 0) &&
           Clock::now() < deadline)
        Drain(100);
    // Still StillRunning if patience ran out; a later call then resumes waiting.
    return ending_;
}

BatchRun RunBatchIn(const std::filesystem::path& directory, const std::vector<std::string>& args)
{
    ChildSetup setup;
    setup.args = args;
    setup.directory = directory;
    ChildProcess child(setup);
    const Ending ending = child.WaitForEnd();
    return {ending, child.Out(), child.Err()};
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\nb" and "a\nb\n" both give two lines, and empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace pe::e2e
