/*
 * Turns errno values and the state of standard output into I/O codes and exceptions, keeping a
 * departed reader apart from other write failures.
 */
#include "platform/io_error.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_output.hpp"

namespace pe {

int IoCodeOfOpenErrno(int err) noexcept
{
    switch (err) {
    case ENOENT: return IoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return IoPathNotFound;
    case EMFILE:
    case ENFILE: return IoTooManyOpenFiles;
    default: return IoAccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ...
    }
}

bool StandardOutputReaderGone() noexcept
{
    struct stat s {};
    // Other descriptors are ruled out first, since a hung-up terminal can poll as POLLHUP too.
    if (fstat(STDOUT_FILENO, &s) != 0 || !(S_ISFIFO(s.st_mode) || S_ISSOCK(s.st_mode))) return false;
    // The write end of a pipe without a reader polls as an error at once.
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&out, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

void ThrowStandardOutputFailure()
{
    // Without a kept EPIPE the descriptor itself is polled, which covers a std::cout with another
    // kind of buffer, where this is 0.
    const int err = StandardOutputError();
    if (err == EPIPE || StandardOutputReaderGone()) throw BrokenPipe();
    throw IoError(IoWriteFailed, "standard output", err != 0 ? std::strerror(err) : "write failed");
}

}  // namespace pe
