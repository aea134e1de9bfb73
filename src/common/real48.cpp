#include "common/real48.hpp"

#include <cmath>
#include <cstring>

#include "common/run_time_error.hpp"

namespace pe {

namespace {

constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;
constexpr int KeptBits = 40;                      // significant bits of a Real48
constexpr int DroppedBits = 64 - KeptBits;        // bits of the extended mantissa dropped
constexpr std::uint64_t RoundingBit = std::uint64_t{1} << (DroppedBits - 1);
constexpr std::uint64_t KeptMask = ~((std::uint64_t{1} << DroppedBits) - 1);
constexpr int MinExponent = -128;                 // 2^-128, the smallest magnitude
constexpr int OverflowExponent = 127;             // 2^127 and beyond overflow

}  // namespace

double RoundToReal48(long double x)
{
    // The x87 extended layout: 64-bit mantissa with an explicit integer bit,
    // then 15 bits of exponent and the sign.
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signExponent);
    int biased = signExponent & 0x7fff;

    if (biased == 0x7fff) {
        if ((mantissa << 1) != 0) throw RunTimeError(InvalidFloatingPointOperation);
        throw RunTimeError(FloatingPointOverflow);
    }
    if (biased == 0 || mantissa == 0) return 0.0;  // zero and extended denormals

    std::uint64_t rounded = mantissa + RoundingBit;
    if (rounded < mantissa) {  // carry out of the top bit: the value became 2^(e+1)
        rounded = std::uint64_t{1} << 63;
        ++biased;
    }
    rounded &= KeptMask;

    const int exponent = biased - ExtendedBias;
    if (exponent >= OverflowExponent) throw RunTimeError(FloatingPointOverflow);
    if (exponent < MinExponent) return 0.0;

    // The 40 kept bits fit a double: assemble it directly (the integer bit is
    // the double's hidden bit), which avoids reloading an extended value.
    const std::uint64_t sign = static_cast<std::uint64_t>(signExponent & 0x8000) << 48;
    const std::uint64_t doubleExponent = static_cast<std::uint64_t>(exponent + DoubleBias) << 52;
    const std::uint64_t fraction = (rounded << 1) >> 12;
    const std::uint64_t bits = sign | doubleExponent | fraction;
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
