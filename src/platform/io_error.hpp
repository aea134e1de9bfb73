// Input/output failures of the result file and the console.
#pragma once

#include <stdexcept>
#include <string>

namespace pe {

// The run-time input/output codes used as exit status.
inline constexpr int IoFileNotFound = 2;
inline constexpr int IoPathNotFound = 3;
inline constexpr int IoTooManyOpenFiles = 4;
inline constexpr int IoAccessDenied = 5;
inline constexpr int IoReadPastEnd = 100;
inline constexpr int IoWriteFailed = 101;

// Maps the errno of a failed create/open to a run-time I/O code
// (ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/EROFS/EISDIR 5, else 5).
int IoCodeOfOpenErrno(int err) noexcept;

class IoError : public std::runtime_error {
public:
    // what(): "<name>: <reason>", for example "raspl.dat: No space left on device".
    IoError(int code, const std::string& name, const std::string& reason)
        : std::runtime_error(name + ": " + reason), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The exit status of a program cut off by a pipe (128 + SIGPIPE), as a shell
// reports it: what a run ends with, silently, when its reader has gone.
inline constexpr int BrokenPipeStatus = 141;

// Standard output is a pipe or socket whose reader has gone (`| head`): not
// a fault to report, the end of a run nobody reads any more.
class BrokenPipe : public IoError {
public:
    BrokenPipe() : IoError(IoWriteFailed, "standard output", "Broken pipe") {}
};

// StandardOutputReaderGone
//
// Returned:
//   whether standard output is a pipe or socket with no reader left (a write
//   would fail with EPIPE); false for a terminal, a file, or a pipe still read
//
// Notes:
//  1. Asked after a write to standard output failed, to tell a reader that
//     left from a full disk: the errno of the failed write is long gone by
//     then, behind a stream's buffer.
bool StandardOutputReaderGone() noexcept;

// ThrowStandardOutputFailure
//
// Throws BrokenPipe when the reader of standard output has gone, otherwise
// IoError 101 for standard output, with the failed write's reason where
// std::cout writes through a StandardOutputBuffer: for a stream to
// standard output found failed.
[[noreturn]] void ThrowStandardOutputFailure();

}  // namespace pe
