// Real48: the six-byte storage format of the program's real quantities.
//
// Arithmetic is carried out in 80-bit extended precision (long double, 64-bit
// mantissa); a value is rounded to Real48 only where it is stored. The format
// has an 8-bit exponent biased by 129 (0 stands for zero), a 39-bit fraction
// with a hidden leading 1 (40 significant bits) and a sign bit: magnitudes
// from 2^-128 up to (2 - 2^-39) * 2^126, about 1.7e38.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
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

// Throws RunTimeError(InvalidFloatingPointOperation) for a NaN, else
// RunTimeError(FloatingPointOverflow): the values a Real48 cannot hold.
[[noreturn]] void ThrowUnstorable(bool notANumber);

// Inline: the program stores a Real48 some hundred times a pass, and a call
// would cost a round trip of the 80-bit argument through memory each time.
namespace real48_detail {
constexpr int KeptBits = 40;  // significant bits of a Real48
// The layout of a double: 52 fraction bits below the hidden bit, 11 bits of
// exponent biased by 1023, the sign.
constexpr int DoubleFractionBits = 52;
constexpr int DoubleBias = 1023;
constexpr std::uint64_t SignMask = std::uint64_t{1} << 63;
constexpr std::uint64_t InfinityBits = std::uint64_t{0x7ff} << DoubleFractionBits;
// The 13 fraction bits of a double below the 40 kept, and the 41st alone.
constexpr int DroppedBits = DoubleFractionBits + 1 - KeptBits;
constexpr std::uint64_t DroppedMask = (std::uint64_t{1} << DroppedBits) - 1;
constexpr std::uint64_t TieBits = std::uint64_t{1} << (DroppedBits - 1);
// Magnitudes of 2^127 and beyond overflow; below 2^-128 they become zero.
constexpr std::uint64_t OverflowBits = std::uint64_t{127 + DoubleBias} << DoubleFractionBits;
constexpr std::uint64_t SmallestBits = std::uint64_t{-128 + DoubleBias} << DoubleFractionBits;

}  // namespace real48_detail

inline double RoundToReal48(long double x)
{
    using namespace real48_detail;
    // The value goes through a double, rounded to 53 bits, rather than
    // through the extended layout in memory: reading the integer halves of a
    // just stored extended value stalls the processor, a double does not.
    // From the 53 bits the rule "40 bits plus the 41st" gives the same result
    // as from the 64 but in one case: when the rounding to 53 bits carried up
    // into a tie (the 41st bit set, the 42nd to 53rd clear, and the double
    // above x in magnitude), the extended value was below the tie and the 40
    // bits are kept as they are.
    const double d = static_cast<double>(x);
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const std::uint64_t sign = bits & SignMask;
    std::uint64_t magnitude = bits & ~SignMask;
    if (magnitude >= InfinityBits) ThrowUnstorable(magnitude > InfinityBits);
    const bool carriedIntoTie = (magnitude & DroppedMask) == TieBits && fabsl(x) < fabs(d);
    if (!carriedIntoTie) magnitude += TieBits;  // add the 41st bit; a carry moves the exponent
    magnitude &= ~DroppedMask;

    if (magnitude >= OverflowBits) ThrowUnstorable(false);
    if (magnitude < SmallestBits) return 0.0;
    bits = sign | magnitude;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}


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
