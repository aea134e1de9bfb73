#include "common/real48.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/run_time_error.hpp"

namespace pe {
namespace {

// (input, expected stored value): the 40 leading bits plus the 41st.
struct RoundCase {
    long double input;
    double expected;
};

TEST(Real48, RoundsToFortyBitsWithHalvesAwayFromZero)
{
    const long double ulpOfOne = std::ldexp(1.0L, -39);  // spacing just above 1
    const RoundCase cases[] = {
        {0.0L, 0.0},
        {1.0L, 1.0},
        {1.0L + ulpOfOne, static_cast<double>(1.0L + ulpOfOne)},
        {1.0L + ulpOfOne / 2, static_cast<double>(1.0L + ulpOfOne)},          // a half goes up
        {-(1.0L + ulpOfOne / 2), -static_cast<double>(1.0L + ulpOfOne)},      // and away from zero
        {1.0L + ulpOfOne / 2 - std::ldexp(1.0L, -63), 1.0},                   // just below a half
        {2.0L - ulpOfOne / 2, 2.0},                                           // carry into the exponent
        {0.1L, 0.10000000000002273736754432320594787597656},                 // 0.1 to 40 bits
        {0.38709831L, 0.38709831000005578971467912197113037109375},
        {0.72332982L, 0.72332981999988987809047102928161621093750},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Real48(c.input).value(), c.expected) << static_cast<double>(c.input);
    }
}

TEST(Real48, UnderflowsToZeroBelowTwoToMinus128)
{
    EXPECT_EQ(Real48(std::ldexp(1.0L, -128)).value(), std::ldexp(1.0, -128));
    EXPECT_EQ(Real48(std::ldexp(1.0L, -129)).value(), 0.0);
    EXPECT_EQ(Real48(-std::ldexp(1.0L, -140)).value(), 0.0);
    // A value just below 2^-128 that rounds up to it is kept.
    EXPECT_EQ(Real48(std::ldexp(1.0L, -128) * (1.0L - std::ldexp(1.0L, -42))).value(), std::ldexp(1.0, -128));
}

TEST(Real48, OverflowAtTwoToThe127IsRunTimeError205)
{
    const long double largest = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
    EXPECT_EQ(Real48(largest).value(), static_cast<double>(largest));
    EXPECT_EQ(Real48(-largest).value(), -static_cast<double>(largest));
    const long double overflowing[] = {
        std::ldexp(1.0L, 127), -std::ldexp(1.0L, 127),
        largest + std::ldexp(1.0L, 86),  // rounds up to 2^127
        1e300L, HUGE_VALL,
    };
    for (long double x : overflowing) {
        try {
            Real48 r(x);
            ADD_FAILURE() << "no overflow for " << static_cast<double>(x) << " -> " << r.value();
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.code(), FloatingPointOverflow);
        }
    }
    EXPECT_THROW(Real48(std::nanl("")), RunTimeError);
}

TEST(Real48, StoredBytesFollowTheSixByteLayout)
{
    // 1.0: exponent byte 129, fraction 0, sign clear.
    const auto one = BytesOfReal48(Real48(1.0L));
    EXPECT_EQ(one.byte[0], 129);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(one.byte[i], 0);
    // -1.5: exponent 129, top fraction bit set, sign bit set.
    const auto minusOneAndHalf = BytesOfReal48(Real48(-1.5L));
    EXPECT_EQ(minusOneAndHalf.byte[0], 129);
    EXPECT_EQ(minusOneAndHalf.byte[5], 0x80 | 0x40);
    EXPECT_EQ(BytesOfReal48(Real48(std::ldexp(1.0L, -128))).byte[0], 1);
    EXPECT_EQ(BytesOfReal48(Real48(std::ldexp(1.0L, 126))).byte[0], 255);
}

}  // namespace
}  // namespace pe

namespace pe {
namespace {

// The rounding by definition: the 40 leading bits of the 64-bit mantissa plus
// the 41st, by integer arithmetic on frexpl's mantissa.
double ReferenceRound(long double x)
{
    if (x == 0) return 0.0;
    int e;
    const long double m = frexpl(fabsl(x), &e);  // [0.5, 1)
    const auto bits = static_cast<unsigned long long>(ldexpl(m, 64));
    unsigned long long kept = (bits >> 24) + ((bits >> 23) & 1);  // 40 bits, plus the 41st
    const long double magnitude = ldexpl(static_cast<long double>(kept), e - 40);
    if (magnitude < ldexpl(1.0L, -128)) return 0.0;
    return static_cast<double>(x < 0 ? -magnitude : magnitude);
}

TEST(Real48, AgreesWithTheDefinitionOnRandomValuesAndTies)
{
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = next();
        // A random 64-bit mantissa; some a tie or a near-tie at the 41st bit, some
        // with ones through bits 42 to 53, where a rounding to double first would
        // carry into the 41st and round wrongly.
        unsigned long long mantissa = r | (1ull << 63);
        switch (i % 8) {
        case 0: mantissa = (mantissa & ~((1ull << 24) - 1)) | (1ull << 23); break;
        case 1: mantissa = (mantissa & ~((1ull << 24) - 1)) | ((1ull << 23) - 1); break;
        case 2: mantissa |= ((1ull << 24) - 1) << 11; break;
        default: break;
        }
        const int exponent = static_cast<int>(next() % 260) - 130 - 63;  // around the format's range
        long double x = ldexpl(static_cast<long double>(mantissa), exponent);
        if (r & 1) x = -x;
        const double expected = ReferenceRound(x);
        if (fabs(expected) >= std::ldexp(1.0, 127)) {
            EXPECT_THROW(Real48{x}, RunTimeError);
            continue;
        }
        ASSERT_EQ(Real48(x).value(), expected) << std::hex << mantissa << " e" << std::dec << exponent;
    }
}

}  // namespace
}  // namespace pe
