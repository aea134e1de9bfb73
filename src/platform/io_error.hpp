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

}  // namespace pe
