#include <gtest/gtest.h>

#include <cmath>

#include "accurate/crossings.hpp"

namespace pe {
namespace {

// Roots refined from a grid step's bracket land within the tolerance of the
// true root, inside the bracket, for smooth functions and for rough ones
// (a kink, a near-step) that make false position creep.
TEST(RefineRoot, LandsWithinTheToleranceOfTheRoot)
{
    struct Case {
        const char* what;
        TimeFunction f;
        double a, b, root;
    };
    const double r = 0.0123456789;
    const Case cases[] = {
        {"an altitude-like sine, rising", [r](double t) { return std::sin(2 * M_PI * (t - r)); }, 0.0,
         1.0 / 12, r},
        {"the same, setting", [r](double t) { return -std::sin(2 * M_PI * (t - r)); }, 0.0, 1.0 / 12, r},
        {"a straight line", [r](double t) { return t - r; }, 0.0, 1.0 / 12, r},
        {"a cubic flat at its root", [r](double t) { return std::pow(t - r, 3); }, 0.0, 1.0 / 12, r},
        {"a kink", [r](double t) { return t < r ? 1e-6 * (t - r) : 1e3 * (t - r); }, 0.0, 1.0 / 12, r},
        {"a near-step", [r](double t) { return std::atan(1e7 * (t - r)); }, 0.0, 1.0 / 12, r},
        {"a root on the bracket's end", [](double t) { return t - 0.25; }, 0.0, 0.25, 0.25},
    };
    for (const Case& c : cases) {
        const double got = RefineRoot(c.f, c.a, c.b, c.f(c.a), c.f(c.b));
        EXPECT_NEAR(got, c.root, RootToleranceDays) << c.what;
        EXPECT_GT(got, c.a) << c.what;
        EXPECT_LE(got, c.b) << c.what;
    }
}

// A direction refined on its own gives the roots FindCrossings gives, and a
// grazing pair either side of a shallow maximum is two roots.
TEST(BracketCrossings, EachDirectionRefinedAloneMatchesTheWholeSearch)
{
    // Two "days" of an altitude whose maximum just clears the horizon.
    const TimeFunction f = [](double t) { return std::cos(2 * M_PI * t) - 0.9999; };
    const double t0 = -0.3, t1 = 1.7;
    const Crossings whole = FindCrossings(f, t0, t1);
    const CrossingBrackets brackets = BracketCrossings(f, t0, t1);
    EXPECT_EQ(RefineCrossings(f, brackets.upward, t0, t1), whole.upward);
    EXPECT_EQ(RefineCrossings(f, brackets.downward, t0, t1), whole.downward);
    ASSERT_EQ(whole.upward.size(), 2u);
    ASSERT_EQ(whole.downward.size(), 2u);
    const double half = std::acos(0.9999) / (2 * M_PI);  // the roots' distance from the maximum
    EXPECT_NEAR(whole.upward[0], -half, RootToleranceDays);
    EXPECT_NEAR(whole.downward[0], half, RootToleranceDays);
    EXPECT_TRUE(AnyCrossing(f, brackets, t0, t1));
    EXPECT_FALSE(AnyCrossing(f, brackets, 0.1, 0.9));
}

}  // namespace
}  // namespace pe
