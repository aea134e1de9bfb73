// Real48: the six-byte storage format of the program's real quantities.
//
// Arithmetic is carried out in 80-bit extended precision (long double, 64-bit
// mantissa); a value is rounded to Real48 only where it is stored. The format
// has an 8-bit exponent biased by 129 (0 stands for zero), a 39-bit fraction
// with a hidden leading 1 (40 significant bits) and a sign bit: magnitudes
// from 2^-128 up to (2 - 2^-39) * 2^126, about 1.7e38.
#pragma once

#include <cstdint>
#include <limits>

namespace pe {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format (64-bit mantissa)");
static_assert(std::numeric_limits<long double>::radix == 2, "binary long double required");

// The constant pi at full extended precision; every conversion between
// degrees and radians uses it: (x * Pi) / 180 and (x * 180) / Pi.
inline constexpr long double Pi = 3.14159265358979323851L;

// Degrees to radians and back, in the one order of operations the method uses.
constexpr long double Radians(long double degrees) { return (degrees * Pi) / 180.0L; }
constexpr long double Degrees(long double radians) { return (radians * 180.0L) / Pi; }

// RoundToReal48
//
// Rounds an extended value to the nearest Real48 value.
//
// Given:
//   x      extended value
// Returned:
//   the Real48 value as a double (40 significant bits always fit a double)
//
// Notes:
//  1. The 40 leading bits of the 64-bit mantissa are kept and the value of the
//     41st is added: halves go away from zero.
//  2. A magnitude below 2^-128 after rounding becomes zero.
//  3. A magnitude of 2^127 or more after rounding (and an infinity) throws
//     RunTimeError(FloatingPointOverflow), run-time error 205; a NaN, which
//     the format cannot hold, throws RunTimeError(InvalidFloatingPointOperation).
double RoundToReal48(long double x);

// A stored real. Constructing one rounds; reading one is exact.
class Real48 {
public:
    constexpr Real48() noexcept : value_(0.0) {}
    Real48(long double x) : value_(RoundToReal48(x)) {}  // NOLINT: a store point rounds
    constexpr operator long double() const noexcept { return value_; }  // NOLINT
    constexpr double value() const noexcept { return value_; }

private:
    double value_;
};

// The six bytes of the stored format, least significant first (exponent byte,
// then the fraction, sign in the top bit of the last byte); for tests and dumps.
struct Real48Bytes {
    std::uint8_t byte[6];
};
Real48Bytes BytesOfReal48(Real48 r) noexcept;

}  // namespace pe
