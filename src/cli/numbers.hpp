// The numbers a user types, in the dialog and in the options.
#pragma once

#include <string_view>

#include "common/types.hpp"

namespace pe {

// Parsing of typed numbers. A word that is not a valid number throws
// RunTimeError(InvalidNumericFormat).
//   integers: an optional sign and decimal digits, -32768 to 32767
//   reals: an optional sign, decimal digits with an optional fraction and
//   exponent; the value is stored as a Real48 (2^127 or more is error 205)
Int16 ParseInteger(std::string_view word);
Real48 ParseReal(std::string_view word);
bool IsIntegerText(std::string_view word);
bool IsRealText(std::string_view word);

}  // namespace pe
