#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>

#include "accurate/vsop87.hpp"
#include "accurate/vsop87_data.hpp"

namespace pe {
namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double ArcsecondsPerRadian = 206264.80624709636;

// The check values published with the theory (version B, the full series),
// at J2000, 1900 and 1100 for every planet: the kept terms reproduce them
// within the truncation the data file states (plus the check values' last
// digit), so a mistyped or misread coefficient, a wrong power of t or a
// wrong planet shows.
TEST(Vsop87, PublishedCheckValues)
{
    struct Case {
        Vsop87Body planet;
        double jd, l, b, r;
    };
    const Case cases[] = {
        {Vsop87Body::Mercury, 2451545.0, 4.4293481043, -0.0527573411, 0.4664714751},
        {Vsop87Body::Mercury, 2415020.0, 3.5095041512, 0.0564907883, 0.4183426276},
        {Vsop87Body::Mercury, 2122820.0, 5.2319689071, -0.1160635432, 0.4352063235},
        {Vsop87Body::Venus, 2451545.0, 3.1870221910, 0.0569782849, 0.7202129248},
        {Vsop87Body::Venus, 2122820.0, 3.5336333775, 0.0496161272, 0.7215819773},
        {Vsop87Body::Earth, 2451545.0, 1.7519238637, -0.0000039656, 0.9833276823},
        {Vsop87Body::Earth, 2122820.0, 1.8557201152, 0.0019445314, 0.9830331809},
        {Vsop87Body::Mars, 2415020.0, 5.0185792656, -0.0274073500, 1.4218777718},
        {Vsop87Body::Mars, 2122820.0, 2.9557712523, 0.0298285524, 1.6571002362},
        {Vsop87Body::Jupiter, 2451545.0, 0.6334614217, -0.0205001039, 4.9653812803},
        {Vsop87Body::Jupiter, 2122820.0, 1.4885071580, -0.0054711800, 5.1193587263},
        {Vsop87Body::Saturn, 2415020.0, 4.6756597986, 0.0190423976, 10.0668532372},
        {Vsop87Body::Saturn, 2122820.0, 3.7760794190, 0.0422300831, 9.8669939127},
        {Vsop87Body::Uranus, 2451545.0, 5.5225485297, -0.0119527878, 19.9240478952},
        {Vsop87Body::Uranus, 2122820.0, 0.9197293285, -0.0048575382, 19.5612080219},
        {Vsop87Body::Neptune, 2451545.0, 5.3045629284, 0.0042236790, 30.1205329332},
        {Vsop87Body::Neptune, 2122820.0, 2.4315044302, 0.0040125142, 30.0653694889},
    };
    for (const Case& c : cases) {
        const vsop87::Planet& p = vsop87::Planets[static_cast<int>(c.planet)];
        const EclipticSpherical s = Vsop87Spherical(c.planet, c.jd, 0.0);
        const double l = s.l - TwoPi * std::floor(s.l / TwoPi);
        EXPECT_NEAR(l, c.l, p.errorL + 1e-10) << p.name << " " << c.jd;
        EXPECT_NEAR(s.b, c.b, p.errorB + 1e-10) << p.name << " " << c.jd;
        EXPECT_NEAR(s.r, c.r, p.errorR + 1e-10) << p.name << " " << c.jd;
        EXPECT_LE(p.geocentricArcsec, 0.05) << p.name;
    }
}

// The rates are the derivatives of the coordinates (a central difference of
// the five-point difference over a fiftieth of a day), and the blocks carried on by rotation give the
// single calls' values.
TEST(Vsop87, RatesAndBlocks)
{
    for (int k = 0; k < 8; ++k) {
        const auto planet = static_cast<Vsop87Body>(k);
        const double t = -200000.0 + 33333.3 * k;  // days from J2000
        const double h = 0.01;
        const EclipticSpherical s = Vsop87Spherical(planet, 2451545.0, t);
        EclipticSpherical f[4];  // at t - 2h, t - h, t + h, t + 2h
        const double at[4] = {-2 * h, -h, h, 2 * h};
        for (int i = 0; i < 4; ++i) f[i] = Vsop87Spherical(planet, 2451545.0, t + at[i]);
        // The five-point difference, exact to the fourth power of h.
        const auto slope = [&](double EclipticSpherical::*m) {
            return (8 * (f[2].*m - f[1].*m) - (f[3].*m - f[0].*m)) / (12 * h);
        };
        EXPECT_NEAR(s.dl, slope(&EclipticSpherical::l), 2e-9) << k;  // l is thousands of radians
        EXPECT_NEAR(s.db, slope(&EclipticSpherical::b), 1e-10) << k;
        EXPECT_NEAR(s.dr, slope(&EclipticSpherical::r), 1e-10) << k;

        EclipticSpherical block[Vsop87BlockMax];
        Vsop87SphericalBlock(planet, 2451545.0, t, 2.5, Vsop87BlockMax, block);
        for (int i = 0; i < Vsop87BlockMax; i += 21) {
            const EclipticSpherical one = Vsop87Spherical(planet, 2451545.0, t + 2.5 * i);
            EXPECT_NEAR(block[i].l, one.l, 1e-10) << k << " " << i;
            EXPECT_NEAR(block[i].b, one.b, 1e-10) << k << " " << i;
            EXPECT_NEAR(block[i].r, one.r, 1e-10 * one.r) << k << " " << i;
            EXPECT_NEAR(block[i].dl, one.dl, 1e-12) << k << " " << i;
        }
    }
}

// The turn from the theory's ecliptic to the ICRS: the Earth from the series
// agrees with eraEpv00 (the Earth of a later theory fitted to DE405, in the
// ICRS) to about 0.05", in 1900, 2000 and 2100. A wrong obliquity or a
// wrong sign of the equinox's turn is 0.2" or more.
TEST(Vsop87, EarthInTheIcrsMatchesEpv00)
{
    for (double jd : {2415020.0, 2451545.0, 2488070.0}) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(jd, 0.0, pvh, pvb);
        const StateVector e = Vsop87Heliocentric(Vsop87Body::Earth, jd, 0.0);
        double d2 = 0, r2 = 0;
        for (int i = 0; i < 3; ++i) {
            d2 += (e.p[i] - pvh[0][i]) * (e.p[i] - pvh[0][i]);
            r2 += pvh[0][i] * pvh[0][i];
        }
        EXPECT_LT(std::sqrt(d2 / r2) * ArcsecondsPerRadian, 0.08) << jd;
    }
}

}  // namespace
}  // namespace pe
