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
