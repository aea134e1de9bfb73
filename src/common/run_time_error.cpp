/*
 * Maps an error code to a fixed English text, with one general text for any code outside the three
 * named ones, I/O codes included.
 */
#include "common/run_time_error.hpp"

namespace pe {

const char* RunTimeErrorText(int code) noexcept
{
    switch (code) {
    case InvalidNumericFormat: return "invalid numeric format";
    case FloatingPointOverflow: return "floating-point overflow";
    case InvalidFloatingPointOperation: return "invalid floating-point operation";
    default: return "run-time error";
    }
}

const char* RunTimeError::what() const noexcept { return RunTimeErrorText(code_); }

}  // namespace pe
