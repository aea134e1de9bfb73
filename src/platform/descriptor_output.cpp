/*
 * Collects stream text in a 64 KiB buffer and hands it to write(2), remembering the first errno
 * that stops it. Small writes are copied; when the room runs out, the buffer is drained first and
 * the new text follows, so order holds. The same buffer can stand in for that of std::cout, which
 * lets a later query recover why it failed.
 */
#include "platform/descriptor_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pe {

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;

}  // namespace

DescriptorBuffer::~DescriptorBuffer()
{
    if (owned_ && fd_ >= 0) ::close(fd_);
}

void DescriptorBuffer::Attach(int fd, bool owned)
{
    fd_ = fd;
    owned_ = owned;
    error_ = 0;
    buffer_.resize(BufferBytes);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorBuffer::WriteAll(const char* data, std::size_t n)
{
    if (error_ != 0) return false;
    if (fd_ < 0) {
        error_ = EBADF;
        return false;
    }
    while (n > 0) {
        const ssize_t wrote = ::write(fd_, data, n);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        if (wrote == 0) {  // a device that takes nothing more
            error_ = ENOSPC;
            return false;
        }
        data += wrote;
        n -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool DescriptorBuffer::Drain()
{
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    // The put area is emptied before the write, so bytes of a failed write are dropped and no
    // later sync or Close sends them twice. They stay in buffer_ for WriteAll to read.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return n == 0 || WriteAll(buffer_.data(), n);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n)
{
    if (error_ != 0) return 0;
    // With 100 bytes of room, 100 are copied, while 101 go out directly after a drain.
    const std::streamsize room = epptr() - pptr();
    if (n <= room) {
        traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Larger than the room left: what is buffered, then the text itself.
    if (!Drain() || !WriteAll(s, static_cast<std::size_t>(n))) return 0;
    return n;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

int DescriptorBuffer::Close()
{
    Drain();
    if (owned_ && fd_ >= 0) {
        // EINTR is not counted: on Linux the descriptor is already released then. An earlier write
        // error is kept over one from close.
        if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
    }
    fd_ = -1;
    return error_;
}

StandardOutputBuffer::StandardOutputBuffer()
{
    // std::cout may pass its text on to stdio, so it is flushed before stdout.
    std::cout.flush();
    std::fflush(stdout);
    buffer_.Attach(STDOUT_FILENO, false);
    previous_ = std::cout.rdbuf(&buffer_);
}

StandardOutputBuffer::~StandardOutputBuffer()
{
    buffer_.pubsync();
    std::cout.rdbuf(previous_);
}

int StandardOutputError() noexcept
{
    const auto* buffer = dynamic_cast<const DescriptorBuffer*>(std::cout.rdbuf());
    return buffer ? buffer->Error() : 0;
}

}  // namespace pe
