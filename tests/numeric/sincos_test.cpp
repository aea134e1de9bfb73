// The program's own sine and cosine against GCC's 113-bit __float128
// (libquadmath) and against a fixture of the hardest reductions computed
// with mpmath (tools/trig_constants.py --fixture).
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "numeric/sincos.hpp"

namespace pe {
namespace {

#ifndef PE_LIBM_TRIG

// Error of an extended result in units of the last place of the exact value.
double UlpError(long double got, __float128 exact)
{
    if (exact == 0) return got == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    int e;
    frexpq(exact, &e);  // exact = f 2^e, 0.5 <= |f| < 1: the ulp is 2^(e - 64)
    if (e - 64 < -16445) e = -16445 + 64;  // extended denormals share one ulp
    return static_cast<double>(fabsq(static_cast<__float128>(got) - exact) / ldexpq(static_cast<__float128>(1), e - 64));
}

struct Tally {
    double worstSin = 0, worstCos = 0;
    long double worstSinAt = 0, worstCosAt = 0;
    long count = 0, differSin = 0, differCos = 0;
    double differSinMax = 0, differCosMax = 0;

    void Add(long double x)
    {
        const __float128 q = x;
        const __float128 exactSin = sinq(q), exactCos = cosq(q);
        const long double s = Sin(x), c = Cos(x);
        const SineCosine both = SinCos(x);
        // SinCos shares the reduction and the kernels: the same bits.
        ASSERT_TRUE(both.sine == s && both.cosine == c) << static_cast<double>(x);
        const double es = UlpError(s, exactSin), ec = UlpError(c, exactCos);
        if (es > worstSin) worstSin = es, worstSinAt = x;
        if (ec > worstCos) worstCos = ec, worstCosAt = x;
        const long double ls = sinl(x), lc = cosl(x);
        if (ls != s) ++differSin, differSinMax = std::max(differSinMax, UlpError(s, ls));
        if (lc != c) ++differCos, differCosMax = std::max(differCosMax, UlpError(c, lc));
        ++count;
    }

    void Print(const char* what) const
    {
        std::printf("%s: %ld arguments; worst sin %.3f ulp at %.21Lg, worst cos %.3f ulp at %.21Lg\n", what,
                    count, worstSin, worstSinAt, worstCos, worstCosAt);
        std::printf("  differ from sinl: %ld (%.3f %%, at most %.0f ulp), from cosl: %ld (%.3f %%, at most %.0f ulp)\n",
                    differSin, 100.0 * differSin / count, differSinMax, differCos, 100.0 * differCos / count,
                    differCosMax);
    }
};

// The nearest long doubles to a multiple of pi/4, its neighbours and their
// negatives: the reduction's cancellation and the quadrant boundaries.
TEST(OwnSinCos, EdgeCasesAreWithinTheirAchievedBound)
{
    Tally tally;
    for (long k = -64; k <= 64; ++k) {
        const long double m = static_cast<long double>(k) * 0.78539816339744830961566L;
        long double x = m;
        for (int i = 0; i < 3; ++i) x = nextafterl(x, -INFINITY);
        for (int i = 0; i < 7; ++i, x = nextafterl(x, INFINITY)) tally.Add(x);
    }
    // Far multiples, up to the end of the range, and the range's last values.
    for (long k : {1000L, 12345L, 1L << 20, 5340353L, 5340354L}) {
        const long double m = static_cast<long double>(k) * 1.57079632679489661923132L;
        if (m < OwnTrigLimit) tally.Add(m), tally.Add(-m);
    }
    tally.Add(nextafterl(OwnTrigLimit, 0));
    tally.Add(-nextafterl(OwnTrigLimit, 0));
    // Tiny arguments around the point where sin x = x and cos x = 1 begin.
    for (long double x : {0x1p-33L, nextafterl(0x1p-33L, 0), 0x1p-32L, 0x1p-20L, 0x1p-100L, 0x1p-16440L,
                          std::numeric_limits<long double>::denorm_min()})
        tally.Add(x), tally.Add(-x);
    tally.Print("edge cases");
    // Bounds just above what is achieved (0.67 and 0.55 ulp), so that a
    // weaker polynomial or reduction shows although it stays below one ulp.
    EXPECT_LT(tally.worstSin, 0.72);
    EXPECT_LT(tally.worstCos, 0.60);

    // Signed zeros, the limit itself (C library), infinities and NaN.
    EXPECT_TRUE(std::signbit(Sin(-0.0L)) && Sin(-0.0L) == 0);
    EXPECT_FALSE(std::signbit(Sin(0.0L)));
    EXPECT_EQ(Cos(-0.0L), 1.0L);
    EXPECT_EQ(SinCos(-0.0L).cosine, 1.0L);
    EXPECT_TRUE(std::signbit(SinCos(-0.0L).sine));
    EXPECT_EQ(Sin(OwnTrigLimit), sinl(OwnTrigLimit));
    EXPECT_EQ(Cos(-1e30L), cosl(-1e30L));
    for (long double bad : {INFINITY, -INFINITY, NAN}) {
        EXPECT_TRUE(std::isnan(Sin(bad)));
        EXPECT_TRUE(std::isnan(Cos(bad)));
        EXPECT_TRUE(std::isnan(SinCos(bad).sine) && std::isnan(SinCos(bad).cosine));
    }
}

// A seeded sweep: random 64-bit mantissas, magnitudes spread evenly over the
// binades from 2^-34 to the limit, and over the arguments the method meets
// most, below 200 radians.
TEST(OwnSinCos, SeededSweepIsWithinItsAchievedBound)
{
    std::mt19937_64 random(20270101);
    Tally wide, common;
    constexpr long Count = 1000000;
    for (long i = 0; i < Count; ++i) {
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const int exponent = static_cast<int>(random() % 57) - 34;  // 2^-34 .. 2^22
        long double x = ldexpl(static_cast<long double>(mantissa), exponent - 63);
        if (random() & 1) x = -x;
        wide.Add(x);
        const long double y = ldexpl(static_cast<long double>(random() >> 1), -63) * 200.0L;
        common.Add(random() & 1 ? -y : y);
    }
    wide.Print("sweep 2^-34..2^23");
    common.Print("sweep |x| < 200");
    // Achieved 0.81 ulp; a polynomial one term short reaches 0.94.
    EXPECT_LT(wide.worstSin, 0.85);
    EXPECT_LT(wide.worstCos, 0.85);
    EXPECT_LT(common.worstSin, 0.85);
    EXPECT_LT(common.worstCos, 0.85);
}

// The long doubles of the range closest to a multiple of pi/2, where the
// reduction cancels most: sin and cos to 128 bits, as head and tail.
struct HardCase {
    long double x;
    long double sinHead, sinTail, cosHead, cosTail;
};
#include "sincos_hard_cases.inc"

double FixtureError(long double got, long double head, long double tail)
{
    return UlpError(got, static_cast<__float128>(head) + static_cast<__float128>(tail));
}

TEST(OwnSinCos, HardestReductionsAreWithinTheirAchievedBound)
{
    double worst = 0;
    for (const HardCase& h : HardCases) {
        const double es = FixtureError(Sin(h.x), h.sinHead, h.sinTail);
        const double ec = FixtureError(Cos(h.x), h.cosHead, h.cosTail);
        EXPECT_LT(es, 0.55) << static_cast<double>(h.x);  // achieved 0.48 ulp
        EXPECT_LT(ec, 0.55) << static_cast<double>(h.x);
        worst = std::max({worst, es, ec});
    }
    std::printf("hardest reductions: %zu arguments, worst %.3f ulp\n", std::size(HardCases), worst);
}

#endif

}  // namespace
}  // namespace pe
