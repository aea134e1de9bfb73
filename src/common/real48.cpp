#include "common/real48.hpp"

#include <cmath>
#include <cstring>

#include "common/run_time_error.hpp"

namespace pe {

namespace {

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

}  // namespace

double RoundToReal48(long double x)
{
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
    if (magnitude >= InfinityBits) {
        if (magnitude > InfinityBits) throw RunTimeError(InvalidFloatingPointOperation);
        throw RunTimeError(FloatingPointOverflow);
    }
    const bool carriedIntoTie = (magnitude & DroppedMask) == TieBits && fabsl(x) < fabs(d);
    if (!carriedIntoTie) magnitude += TieBits;  // add the 41st bit; a carry moves the exponent
    magnitude &= ~DroppedMask;

    if (magnitude >= OverflowBits) throw RunTimeError(FloatingPointOverflow);
    if (magnitude < SmallestBits) return 0.0;
    bits = sign | magnitude;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

Real48Bytes BytesOfReal48(Real48 r) noexcept
{
    Real48Bytes out{};
    const double v = r.value();
    if (v == 0.0) return out;
    int exponent;
    const double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    // The stored exponent counts the value as 0.1f * 2^(e) with bias 128,
    // i.e. 1.f * 2^(e-1) with bias 129.
    out.byte[0] = static_cast<std::uint8_t>(exponent + 128);
    // 39 fraction bits below the hidden bit.
    auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, KeptBits)) & ((std::uint64_t{1} << 39) - 1);
    for (int i = 1; i <= 5; ++i) {
        out.byte[i] = static_cast<std::uint8_t>(bits & 0xff);
        bits >>= 8;
    }
    if (v < 0) out.byte[5] |= 0x80;
    return out;
}

}  // namespace pe
