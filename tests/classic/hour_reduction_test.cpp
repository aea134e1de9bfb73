#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "classic/timing.hpp"

namespace pe {
namespace {

// The rules as they are stated: one stored step of 24 hours at a time. Inputs
// needing more than StepCap steps are not compared against them.
constexpr long StepCap = 1L << 20;

std::optional<Real48> StepwiseSidereal(Real48 x)
{
    long steps = 0;
    while (x >= 24) {
        if (++steps > StepCap) return std::nullopt;
        x = x - 24.0L;
    }
    while (x < 0) {
        if (++steps > StepCap) return std::nullopt;
        x = x + 24.0L;
    }
    return x;
}

std::optional<Real48> StepwiseElapsed(Real48 x)
{
    long steps = 0;
    if (x < 0) {
        while (x <= 0) {  // until strictly above 0
            if (++steps > StepCap) return std::nullopt;
            x = x + 24.0L;
        }
    }
    while (x >= 24) {
        if (++steps > StepCap) return std::nullopt;
        x = x - 24.0L;
    }
    return x;
}

std::string Show(Real48 x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (%.17g)", x.value(), x.value());
    return text;
}

// Spacing of Real48 values at x (40 significant bits).
long double Ulp(long double x) { return std::ldexp(1.0L, std::ilogb(x) - 39); }

// Values the stepwise rules finish within StepCap steps: whole days and their
// neighbours a few ulps away on both sides of 0, tiny values, the crossing
// into 24.0 by rounding, and seeded random values over many magnitudes.
std::vector<Real48> StepwiseComparableInputs()
{
    std::vector<Real48> inputs;
    const long double wholeDays[] = {1, 2, 3, 10, 1000, 65536, (1 << 20) - 2};
    for (long double days : wholeDays) {
        for (long double sign : {1.0L, -1.0L}) {
            const long double base = sign * 24 * days;
            inputs.emplace_back(base);
            for (int k = 1; k <= 3; ++k) {
                inputs.emplace_back(base + k * Ulp(base));
                inputs.emplace_back(base - k * Ulp(base));
            }
        }
    }
    const long double small[] = {0.0L, 1e-30L, std::ldexp(1.0L, -128), 1e-10L,
                                 std::ldexp(1.0L, -35), std::ldexp(1.0L, -36),
                                 std::ldexp(1.0L, -36) + std::ldexp(1.0L, -60),
                                 std::ldexp(1.0L, -37), 0.5L, 12.0L, 23.999999L};
    for (long double x : small) {
        inputs.emplace_back(x);
        inputs.emplace_back(-x);
        inputs.emplace_back(24 - x);
        inputs.emplace_back(-24 - x);
        inputs.emplace_back(-24 + x);
    }

    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<int> exponent(-128, 23);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 2000; ++i) {
        const long double magnitude = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random));
        inputs.emplace_back(negative(random) ? -magnitude : magnitude);
    }
    return inputs;
}

// (input, result by the sidereal rule, result by the elapsed rule)
struct ReductionCase {
    long double input;
    double sidereal;
    double elapsed;
};

TEST(HourReduction, KnownAnswers)
{
    const long double tiny = 1e-30L;
    const ReductionCase cases[] = {
        {0.0L, 0.0, 0.0},
        {23.5L, 23.5, 23.5},
        {24.0L, 0.0, 0.0},
        {47.75L, 23.75, 23.75},
        {48.0L, 0.0, 0.0},
        {-0.5L, 23.5, 23.5},
        {-24.25L, 23.75, 23.75},
        {-24000.25L, 23.75, 23.75},
        {-24.0L, 0.0, 0.0},    // elapsed: passes 0, stops at 24, comes back to 0
        {-48.0L, 0.0, 0.0},
        {-tiny, 24.0, 0.0},    // -1e-30 + 24 rounds to 24.0: kept by the sidereal rule only
        {-std::ldexp(1.0L, -36), 24.0, 0.0},  // a half ulp below 24: the tie goes up
        {-std::ldexp(1.0L, -36) - std::ldexp(1.0L, -40), 24 - std::ldexp(1.0, -35),
         24 - std::ldexp(1.0, -35)},
        {tiny, Real48(tiny).value(), Real48(tiny).value()},
    };
    for (const auto& c : cases) {
        const Real48 x(c.input);
        EXPECT_EQ(ReduceSiderealHours(x).value(), c.sidereal) << Show(x);
        EXPECT_EQ(ReduceElapsedHours(x).value(), c.elapsed) << Show(x);
    }
}

TEST(HourReduction, MatchesTheStepwiseRulesBitForBit)
{
    for (const Real48 x : StepwiseComparableInputs()) {
        const std::optional<Real48> sidereal = StepwiseSidereal(x);
        const std::optional<Real48> elapsed = StepwiseElapsed(x);
        ASSERT_TRUE(sidereal && elapsed) << "input beyond the step cap: " << Show(x);
        EXPECT_EQ(ReduceSiderealHours(x).value(), sidereal->value()) << Show(x);
        EXPECT_EQ(ReduceElapsedHours(x).value(), elapsed->value()) << Show(x);
    }
}

// |x| mod 24 in exact integer arithmetic, for |x| >= 2^24 (whose ulp is at
// least 2^-15): |x| = m 2^e with a 40-bit integer m.
double DayRemainderOfMagnitude(double magnitude)
{
    int exponent;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 40));
    const int e = exponent - 40;
    if (e >= 0) {
        std::uint64_t powerOfTwo = 1;  // 2^e mod 24
        for (int i = 0; i < e; ++i) powerOfTwo = powerOfTwo * 2 % 24;
        return static_cast<double>(m % 24 * powerOfTwo % 24);
    }
    const std::uint64_t modulus = std::uint64_t{24} << -e;
    return std::ldexp(static_cast<double>(m % modulus), e);
}

TEST(HourReduction, ReducesMagnitudesBeyondTheStepwiseReachExactly)
{
    const long double largest = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
    std::vector<long double> inputs = {
        std::ldexp(1.0L, 24), 24.0L * (1 << 20) + 0.375L, 1.0e9L + 0.25L,
        std::ldexp(1.0L, 43) - 8, std::ldexp(1.0L, 43), std::ldexp(1.0L, 43) + 16,
        std::ldexp(1.0L, 45), std::ldexp(1.0L, 45) + 64, std::ldexp(1.0L, 63), 1e20L, largest,
    };
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponent(24, 126);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int i = 0; i < 500; ++i) {
        inputs.push_back(std::ldexp(static_cast<long double>(mantissa(random)), exponent(random)));
    }

    for (long double magnitude : inputs) {
        for (long double sign : {1.0L, -1.0L}) {
            const Real48 x(sign * magnitude);
            const double r = DayRemainderOfMagnitude(std::fabs(x.value()));
            // Both rules agree here: 24 - r is exact and below 24.
            const double expected = sign > 0 || r == 0 ? r : 24 - r;
            EXPECT_EQ(ReduceSiderealHours(x).value(), expected) << Show(x);
            EXPECT_EQ(ReduceElapsedHours(x).value(), expected) << Show(x);
        }
    }
}

}  // namespace
}  // namespace pe
