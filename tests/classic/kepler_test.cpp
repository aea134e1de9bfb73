#include "classic/ephemeris.hpp"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>

namespace pe {
namespace {

// The root of E - e sin E = M by bisection in 113-bit arithmetic: another
// way to the same number, to judge the program's iteration by.
__float128 KeplerRoot(long double degrees, long double e)
{
    const __float128 pi = 4 * atanq(1);
    const __float128 m = static_cast<__float128>(degrees) * pi / 180;
    __float128 lo = m - 1, hi = m + 1;  // |E - M| <= e < 1
    for (int i = 0; i < 200; ++i) {
        const __float128 mid = (lo + hi) / 2;
        if (mid - static_cast<__float128>(e) * sinq(mid) < m) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2;
}

TEST(SolveKepler, CircularOrbitStopsAfterOneStepAtTheMeanAnomaly)
{
    const struct {
        long double degrees, radians;
    } cases[] = {
        {10.0L, 0.17453292519943295L},
        {57.3L, 1.0000736613927508L},
        {-370.0L, -6.457718232379019L},
        {1494550.3621L, 26084.824655518474L},
    };
    for (const auto& c : cases) {
        const KeplerIteration k = SolveKeplerIteration(c.degrees, 0.0L);
        EXPECT_EQ(k.lastIndex, 2) << c.degrees;
        // The stored degrees and the stored result: 2^-39 of each.
        EXPECT_NEAR(k.anomaly, c.radians, std::fabs(c.radians) * 0x1p-38L) << c.degrees;
    }
}

// The iteration stops once a step changes E by at most 1e-7: for e < 1 the
// error left is then at most that step times e / (1 - e), plus the stores.
TEST(SolveKepler, ConvergedAnomaliesAreTheRootWithinTheStoppingRule)
{
    const struct {
        long double degrees, e;
    } cases[] = {
        {5.0L, 0.1L},  // a textbook case: E = 5.554589 degrees
        {10.0L, 0.2056L}, {90.0L, 0.2056L}, {179.0L, 0.2056L}, {-45.0L, 0.0934L},
        {300.0L, 0.0485L}, {33.0L, 0.5L},  {200.0L, 0.7L},
    };
    for (const auto& c : cases) {
        const long double root = static_cast<long double>(KeplerRoot(c.degrees, c.e));
        const long double got = SolveKepler(c.degrees, c.e);
        const long double bound = 1e-7L * c.e / (1 - c.e) + 1e-10L;
        EXPECT_NEAR(got, root, bound) << c.degrees << " " << c.e;
    }
    EXPECT_NEAR(SolveKepler(5.0L, 0.1L) * 180 / Pi, 5.554589L, 0.5e-6L);
}

TEST(SolveKepler, ZeroMeanAnomalyGivesZeroForAnyEccentricity)
{
    for (const long double e : {0.0L, 0.2056L, 0.99L}) {
        const KeplerIteration k = SolveKeplerIteration(0.0L, e);
        EXPECT_EQ(k.anomaly, 0.0L) << e;
        EXPECT_EQ(k.lastIndex, 2) << e;
    }
}

TEST(SolveKepler, ConvergenceAndTheStepLimit)
{
    // (M, e) -> the number of the last approximation and its value, against
    // the same iteration carried out to forty digits.
    struct Case {
        long double m, e;
        Int16 lastIndex;
        long double anomaly, tolerance;
    };
    const Case cases[] = {
        {10.0L, 0.2056L, 10, 0.2192505263649L, 1e-11L},  // change below 1e-7 at the ninth step
        {1.0L, 0.99L, 99, 0.4315038002411L, 1e-9L},      // still moving when the limit stops it
    };
    for (const auto& c : cases) {
        const KeplerIteration k = SolveKeplerIteration(c.m, c.e);
        EXPECT_EQ(k.lastIndex, c.lastIndex) << c.m << " " << c.e;
        EXPECT_NEAR(k.anomaly, c.anomaly, c.tolerance) << c.m << " " << c.e;
        EXPECT_EQ(SolveKepler(c.m, c.e), k.anomaly);
    }
    // E99 is returned as it is, short of the root of E - 0.99 sin E = 1 degree.
    EXPECT_GT(std::fabs(SolveKepler(1.0L, 0.99L) - 0.4315470083672L), 4e-5L);
}

TEST(SolveKepler, ChangesOnEitherSideOfTheToleranceDecideTheStop)
{
    // At M = 90 degrees sin E1 is 1 in extended precision, so with e a whole
    // number k of units of 2^-39 the first change is exactly k 2^-39. No stored
    // change can equal 1e-7, which has no finite binary form: 54975 units are
    // the largest change at or below it, 54976 the smallest above.
    struct Case {
        long double units;
        Int16 lastIndex;
    };
    const Case cases[] = {{54975.0L, 2}, {54976.0L, 3}};
    for (const auto& c : cases) {
        const Real48 e = std::ldexp(c.units, -39);
        EXPECT_EQ(SolveKeplerIteration(90.0L, e).lastIndex, c.lastIndex) << c.units;
    }
}

}  // namespace
}  // namespace pe
