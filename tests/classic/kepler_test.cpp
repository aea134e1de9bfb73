#include "classic/ephemeris.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pe {
namespace {

TEST(SolveKepler, CircularOrbitStopsAfterOneStepAtTheMeanAnomaly)
{
    for (const long double m : {10.0L, 57.3L, -370.0L, 1494550.3621L}) {
        const KeplerIteration k = SolveKeplerIteration(m, 0.0L);
        EXPECT_EQ(k.lastIndex, 2) << m;
        EXPECT_EQ(k.anomaly, Real48((Real48(m) * Pi) / 180)) << m;
    }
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
