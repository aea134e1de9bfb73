// Output to a file descriptor that keeps the reason of a failed write: a
// stream only knows that it failed, and errno is long overwritten by the
// time the failure is reported.
#pragma once

#include <iostream>
#include <streambuf>
#include <vector>

namespace pe {

// DescriptorBuffer
//
// Notes:
//  1. Buffers 64 KiB and writes with write(2), again after EINTR and a
//     short write. The first failed write's errno is kept (Error); from
//     then on every write fails, so the stream is failed too.
//  2. An owned descriptor is closed by Close or the destructor; the
//     destructor does not write out what is left (a run that failed).
class DescriptorBuffer : public std::streambuf {
public:
    DescriptorBuffer() = default;
    DescriptorBuffer(int fd, bool owned) { Attach(fd, owned); }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    ~DescriptorBuffer() override;

    void Attach(int fd, bool owned);
    // Writes out what is buffered and closes an owned descriptor; returns
    // the errno of the first failure, or 0.
    int Close();
    // The errno of the first failed write, or 0.
    int Error() const noexcept { return error_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool Drain();
    bool WriteAll(const char* data, std::size_t n);

    int fd_ = -1;
    bool owned_ = false;
    int error_ = 0;
    std::vector<char> buffer_;
};

// StandardOutputBuffer
//
// For its lifetime, std::cout writes through a DescriptorBuffer on
// standard output (what was buffered before is written first), so that a
// failed write's reason is known (StandardOutputError); the destructor
// writes out the rest and puts the previous buffer back.
class StandardOutputBuffer {
public:
    StandardOutputBuffer();
    StandardOutputBuffer(const StandardOutputBuffer&) = delete;
    StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;
    ~StandardOutputBuffer();

private:
    DescriptorBuffer buffer_;
    std::streambuf* previous_ = nullptr;
};

// The errno of std::cout's failed write when it writes through a
// DescriptorBuffer (StandardOutputBuffer), or 0 when that is not known.
int StandardOutputError() noexcept;

}  // namespace pe
