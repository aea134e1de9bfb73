/*
 * Tests the solar position against published-precision values and against two geometric identities
 * that hold at any date. SunPosition yields only the rectangular coordinates X, Y, Z, while
 * SunPositionQuantities also exposes the intermediate elements and angles. Longitude is in degrees
 * there, but right ascension and declination are in radians.
 */
#include "classic/ephemeris.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pe {
namespace {

constexpr long double RadiansToDegrees = 180.0L / Pi;

TEST(SunPosition, AtTheEpochOf1900TheMeanElementsAreTheirConstants)
{
    // This date makes the century count exactly zero, so the time-dependent terms vanish and the
    // elements can be compared for equality with the constants as Real48 stores them.
    const SunQuantities s = SunPositionQuantities(2415020.0);
    EXPECT_EQ(s.centuries, 0.0L);
    EXPECT_EQ(s.meanLongitude, Real48(279.69668L));
    EXPECT_EQ(s.meanAnomaly, Real48(358.47583L));
    EXPECT_EQ(s.eccentricity, Real48(0.01675104L));
    // 23.452294 + 0.00256 cos 259.18 degrees
    EXPECT_NEAR(s.obliquity, 23.45181L, 0.5e-5L);
}

TEST(SunPosition, RectangularCoordinates)
{
    struct Case {
        JulianDay jd;
        long double X, Y, Z, R;
    };
    // Half a unit in the fifth decimal, the precision of the expected coordinates.
    constexpr long double tolerance = 0.5e-5L;
    const Case cases[] = {
        {2415020.0, 0.16467L, -0.88930L, -0.38579L, 0.98327L},  // T = 0
        {2451545.0, 0.17696L, -0.88746L, -0.38473L, 0.98332L},  // T = 1
    };
    for (const auto& c : cases) {
        Real48 X, Y, Z;
        SunPosition(c.jd, X, Y, Z);
        EXPECT_NEAR(X, c.X, tolerance) << c.jd;
        EXPECT_NEAR(Y, c.Y, tolerance) << c.jd;
        EXPECT_NEAR(Z, c.Z, tolerance) << c.jd;
        EXPECT_NEAR(SunPositionQuantities(c.jd).radiusVector, c.R, tolerance) << c.jd;
    }
}

TEST(SunPosition, LongitudeRadiusAndEquatorialPlaceOn1992October13)
{
    const SunQuantities s = SunPositionQuantities(2448908.5);
    EXPECT_NEAR(std::fmod(static_cast<long double>(s.longitude), 360.0L), 199.9051L, 0.5e-4L);
    EXPECT_NEAR(s.radiusVector, 0.99760L, 0.5e-5L);
    EXPECT_NEAR(s.rightAscension, 3.462336L, 0.5e-6L);
    EXPECT_NEAR(s.rightAscension * RadiansToDegrees, 198.3772L, 0.5e-4L);
    EXPECT_NEAR(s.declination * RadiansToDegrees, -7.78361L, 0.5e-5L);
}

TEST(SunPosition, CoordinatesHaveTheLengthOfTheRadiusVector)
{
    // From six thousand years before 1900 to seven thousand after.
    for (const JulianDay jd : {2415020.0, 2448908.5, 2451545.0, 2460400.25, 260000.5, 5000000.0}) {
        const SunQuantities s = SunPositionQuantities(jd);
        const long double length =
            std::sqrt(s.X * s.X + s.Y * s.Y + s.Z * s.Z);
        EXPECT_NEAR(length, s.radiusVector, 1e-11L) << jd;
    }
}

TEST(SunPosition, RightAscensionIsInTheQuadrantOfTheLongitude)
{
    // A year in steps of a month, near 2000 and far from it: every quadrant of
    // the longitude is visited, with both signs of the arc tangent.
    for (const JulianDay start : {2451545.0, 260000.5, 5000000.0}) {
        for (int month = 0; month < 13; ++month) {
            // Thirteen steps of 28 days span 336 days, about 331 degrees of longitude, so no
            // quadrant is skipped.
            const JulianDay jd = start + 28.0 * month;
            const SunQuantities s = SunPositionQuantities(jd);
            long double lambda = std::fmod(static_cast<long double>(s.longitude), 360.0L);
            // fmod keeps the sign of its dividend, so a longitude of -30 has to become 330.
            if (lambda < 0) lambda += 360;
            const long double alpha = s.rightAscension;
            EXPECT_GE(alpha, 0.0L) << jd;
            EXPECT_LT(alpha, 2 * Pi) << jd;
            // Tilting by the obliquity leaves the 0, 90, 180 and 270 degree directions in place,
            // so both angles change quadrant together: 199.9 and 198.4 both give 2.
            EXPECT_EQ(std::floor(lambda / 90), std::floor(alpha * RadiansToDegrees / 90))
                << jd << " longitude " << lambda;
        }
    }
}

}  // namespace
}  // namespace pe
