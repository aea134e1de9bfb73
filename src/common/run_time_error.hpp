// Run-time errors that end a run: the only failure the computations can raise.
#pragma once

#include <exception>

namespace pe {

// The run-time error codes of the program. The I/O codes are the errno-style
// numbers of the failing call (2 file not found, 3 path not found, 5 access
// denied, 101 disk write error, ...); they are produced by the platform layer.
inline constexpr int InvalidNumericFormat = 106;
inline constexpr int FloatingPointOverflow = 205;
inline constexpr int InvalidFloatingPointOperation = 207;

// Thrown where a run-time error ends the run. The run catches it once,
// flushes and closes the result file, writes the report and exits with the code.
class RunTimeError : public std::exception {
public:
    explicit RunTimeError(int code) noexcept : code_(code) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override;

private:
    int code_;
};

// The report text of a run-time error, as written on standard error:
// "Runtime error 205: floating-point overflow".
const char* RunTimeErrorText(int code) noexcept;

}  // namespace pe
