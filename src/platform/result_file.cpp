#include "platform/result_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_error.hpp"

namespace pe {

namespace {

constexpr std::size_t FlushSize = 64 * 1024;

}  // namespace

ResultFile ResultFile::Create(const std::string& directory, std::string_view name)
{
    ResultFile file;
    file.name_ = directory.empty() ? std::string(name) : directory + "/" + std::string(name);
    int fd;
    do {
        fd = open(file.name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        throw IoError(IoCodeOfOpenErrno(err), file.name_, std::strerror(err));
    }
    file.fd_ = fd;
    return file;
}

ResultFile::ResultFile(ResultFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), buffer_(std::move(other.buffer_))
{
}

ResultFile& ResultFile::operator=(ResultFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
        buffer_ = std::move(other.buffer_);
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
            continue;
        } else {
            // What is left cannot be written: a failure is reported once, not at every later flush.
            const int err = wrote < 0 ? errno : ENOSPC;
            buffer_.clear();
            throw IoError(IoWriteFailed, name_, std::strerror(err));
        }
    }
    buffer_.clear();
}

void ResultFile::Close()
{
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (const IoError&) {
        ::close(std::exchange(fd_, -1));
        throw;
    }
    // On Linux the descriptor is released even when close reports EINTR.
    if (::close(std::exchange(fd_, -1)) < 0 && errno != EINTR) {
        const int err = errno;
        throw IoError(IoWriteFailed, name_, std::strerror(err));
    }
}

}  // namespace pe
