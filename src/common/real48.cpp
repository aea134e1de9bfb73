#include "common/real48.hpp"

#include <cmath>
#include <cstring>

#include "common/run_time_error.hpp"

namespace pe {

namespace {

constexpr int KeptBits = 40;  // significant bits of a Real48

}  // namespace

void ThrowUnstorable(bool notANumber)
{
    if (notANumber) throw RunTimeError(InvalidFloatingPointOperation);
    throw RunTimeError(FloatingPointOverflow);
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
