#include <gtest/gtest.h>

#include <cmath>

#include "accurate/magnitude.hpp"
#include "accurate/place_cache.hpp"

namespace pe {
namespace {

// Astronomy Engine's Illumination at 2027-03-15 20h UT: the magnitude and
// the phase angle, degrees; Saturn's rings tilted 9.4°. Its phase curves
// are the older almanac's for Mercury, Saturn, Uranus and Neptune, which
// differ from the 2018 ones by 0.09 to 0.14 mag at these angles (Uranus and
// Neptune by their constant terms alone): those are held to 0.15 mag, the
// others, where the two models agree, to 0.05.
TEST(Magnitude, PlanetsAgainstAPeer)
{
    const double t = 9935.0 - 0.5 + 20.0 / 24;  // 2027-03-15 20h UT, days from JD 2451545.0
    const struct {
        Body planet;
        double magnitude, phaseAngle, limit;
    } cases[] = {
        {Body::Mercury, 0.139, 87.61, 0.15}, {Body::Venus, -4.002, 56.72, 0.05}, {Body::Mars, -0.770, 18.72, 0.05},
        {Body::Jupiter, -2.444, 6.38, 0.05}, {Body::Saturn, 0.627, 2.07, 0.15},  {Body::Uranus, 5.738, 2.71, 0.15},
        {Body::Neptune, 7.953, 0.29, 0.15},
    };
    const PlaceOfDate sun = PlaceCache().DirectPlaceAt(Body::Sun, t);
    for (const auto& c : cases) {
        const PlaceOfDate p = PlaceCache().DirectPlaceAt(c.planet, t);
        const PlanetLight light = PlanetLightOf(p.trueOfDate, sun.trueOfDate);
        EXPECT_NEAR(light.phaseAngle, c.phaseAngle, 0.02) << static_cast<int>(c.planet);
        const double tilt = c.planet == Body::Saturn ? SaturnRingTilt(p.trueOfDate) : 0;
        if (c.planet == Body::Saturn) {
            EXPECT_NEAR(std::fabs(tilt), 9.415, 0.3);
        }
        EXPECT_NEAR(VisualMagnitude(c.planet, light, tilt), c.magnitude, c.limit) << static_cast<int>(c.planet);
    }
}

}  // namespace
}  // namespace pe
