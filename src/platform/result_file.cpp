#include "platform/result_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_error.hpp"

namespace pe {

namespace {

constexpr std::size_t FlushSize = 64 * 1024;

// What a path is, when it is something other than a regular file; empty otherwise.
const char* NotRegularKind(mode_t mode)
{
    if (S_ISREG(mode)) return "";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

[[noreturn]] void RefuseKind(const std::string& name, const char* kind)
{
    throw IoError(IoAccessDenied, name, std::string("is ") + kind + ", not a regular file; nothing written");
}

long CountLines(const char* bytes, std::size_t size) { return static_cast<long>(std::count(bytes, bytes + size, '\n')); }

std::string LinesHeld(long lines)
{
    return "; the file holds " + std::to_string(lines) + (lines == 1 ? " complete line" : " complete lines");
}

}  // namespace

ResultFile ResultFile::Create(const std::string& directory, std::string_view name)
{
    ResultFile file;
    file.name_ = directory.empty() ? std::string(name) : directory + "/" + std::string(name);
    // Not O_TRUNC: the file is emptied only once it is known to be a regular
    // file and this run holds its lock. O_NONBLOCK keeps a FIFO from stalling
    // the open; O_NOFOLLOW refuses a symbolic link in the last component.
    int fd;
    do {
        fd = open(file.name_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        struct stat found {};
        // ELOOP from O_NOFOLLOW, ENXIO from a FIFO without reader, EISDIR, ...: name what is there.
        if (err != EISDIR && lstat(file.name_.c_str(), &found) == 0 && *NotRegularKind(found.st_mode) != '\0')
            RefuseKind(file.name_, NotRegularKind(found.st_mode));
        throw IoError(IoCodeOfOpenErrno(err), file.name_, std::strerror(err));
    }
    file.fd_ = fd;  // closed by the destructor if a check below fails
    struct stat opened {};
    if (fstat(fd, &opened) != 0) {
        const int err = errno;
        throw IoError(IoAccessDenied, file.name_, std::strerror(err));
    }
    if (!S_ISREG(opened.st_mode)) RefuseKind(file.name_, NotRegularKind(opened.st_mode));
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    if (locked < 0) {
        const int err = errno;
        if (err == EWOULDBLOCK)
            throw IoError(IoAccessDenied, file.name_, "in use by another run; nothing written");
        throw IoError(IoAccessDenied, file.name_, std::strerror(err));
    }
    if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int err = errno;
        throw IoError(IoCodeOfOpenErrno(err), file.name_, std::strerror(err));
    }
    return file;
}

ResultFile::ResultFile(ResultFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      size_(std::exchange(other.size_, 0)),
      linesInFile_(std::exchange(other.linesInFile_, 0))
{
}

ResultFile& ResultFile::operator=(ResultFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
        buffer_ = std::move(other.buffer_);
        size_ = std::exchange(other.size_, 0);
        linesInFile_ = std::exchange(other.linesInFile_, 0);
    }
    return *this;
}

ResultFile::~ResultFile()
{
    try {
        Close();
    } catch (const IoError&) {
        // Reported only by an explicit Close().
    }
}

void ResultFile::WriteLine(std::string_view line)
{
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= FlushSize) Flush();
}

void ResultFile::Flush()
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < buffer_.size()) {
        const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;  // a regular file: the rest of the line follows at once
        } else {
            // What is left cannot be written. The bytes that did go out may
            // end inside a line: the file is cut back to its last complete
            // one, so that it never ends in a partial line.
            const int err = wrote < 0 ? errno : ENOSPC;
            const char* start = buffer_.data();
            const char* lastEnd = static_cast<const char*>(memrchr(start, '\n', done));
            const std::size_t kept = lastEnd ? static_cast<std::size_t>(lastEnd - start) + 1 : 0;
            linesInFile_ += CountLines(start, kept);
            size_ += static_cast<long long>(kept);
            std::string reason = std::strerror(err);
            if (kept < done && ftruncate(fd_, static_cast<off_t>(size_)) != 0)
                reason += " (and the last partial line could not be cut off)";
            buffer_.clear();
            ::close(std::exchange(fd_, -1));
            throw IoError(IoWriteFailed, name_, reason + LinesHeld(linesInFile_));
        }
    }
    linesInFile_ += CountLines(buffer_.data(), done);
    size_ += static_cast<long long>(done);
    buffer_.clear();
}

void ResultFile::Close()
{
    if (fd_ < 0) return;
    Flush();  // closes the file itself when it fails
    if (fd_ < 0) return;
    // On Linux the descriptor is released even when close reports EINTR.
    if (::close(std::exchange(fd_, -1)) < 0 && errno != EINTR) {
        const int err = errno;
        throw IoError(IoWriteFailed, name_, std::strerror(err) + LinesHeld(linesInFile_));
    }
}

}  // namespace pe
