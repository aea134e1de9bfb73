#include <gtest/gtest.h>

#include <cmath>

#include "accurate/accurate_method.hpp"
#include "accurate/horizon_circle.hpp"
#include "accurate/refraction.hpp"

namespace pe {
namespace {

constexpr double Arcmin = 3.14159265358979323846 / 180.0 / 60.0;

// Worked by hand: 34' * (P / 1010) * (283.15 / (273.15 + T)); the dip
// 1.76' * sqrt(h).
TEST(Refraction, HorizonRefractionForTheAirAndTheDipForTheHeight)
{
    const struct {
        double pressure, temperature, elevation;
        double depressionArcmin;
    } cases[] = {
        {1010, 10, 0, 34.0},
        {950, 10, 0, 31.980198},
        {1050, 10, 0, 35.346535},
        {1010, -20, 0, 38.029232},
        {1010, 30, 0, 31.756886},
        {1050, -20, 0, 39.535340},
        {1010, 10, 100, 34.0 + 17.6},
        {1010, 10, 3000, 34.0 + 96.399170},
        {950, 30, 3000, 29.870338 + 96.399170},
    };
    for (const auto& c : cases) {
        SkyOptions sky;
        sky.pressureHpa = c.pressure;
        sky.temperatureCelsius = c.temperature;
        sky.elevationMetres = c.elevation;
        EXPECT_NEAR(RiseSetDepression(sky) / Arcmin, c.depressionArcmin, 1e-5)
            << c.pressure << " hPa " << c.temperature << " C " << c.elevation << " m";
    }
    // The defaults are the almanacs' circle to the bit.
    EXPECT_EQ(RiseSetDepression(SkyOptions{}), RefractionDepressionRadians);
    EXPECT_EQ(RefractionScale(StandardPressureHpa, StandardTemperatureCelsius), 1.0);
}

// A chosen horizon h: the centre's true altitude is h less the refraction
// there (Bennett's, scaled to 34' at the horizon): 8.39' at 6 degrees.
TEST(Refraction, ChosenHorizon)
{
    const struct {
        double horizon;
        double depressionArcmin;
    } cases[] = {{0, 34.0}, {6, 8.391044 - 360}, {-4, 34.0 + 240}, {45, 0.981069 - 2700}};
    for (const auto& c : cases) {
        SkyOptions sky;
        sky.horizonDegrees = c.horizon;
        sky.elevationMetres = 100;  // the chosen horizon is the observer's own: no dip
        EXPECT_NEAR(RiseSetDepression(sky) / Arcmin, c.depressionArcmin, 0.005) << c.horizon;
    }
}

constexpr double Second = 1.0 / 86400.0;

// The Sun's rising and setting at Bucharest on 2027-03-15 for chosen
// horizons: Astronomy Engine's SearchAltitude of the centre at h - R(h) less
// the semi-diameter (16.09').
TEST(Refraction, SunriseForChosenHorizons)
{
    const double midnight = 9934.5;  // 2027-03-15 0h UT, days from JD 2451545.0
    const double from = midnight - 2.0 / 24;
    const struct {
        double horizon;
        double rise, set;  // hours UT on 2027-03-15
    } cases[] = {
        {0, 4 + 28 / 60.0 + 47.3 / 3600, 16 + 21 / 60.0 + 11.3 / 3600},
        {6, 5 + 4 / 60.0 + 54.9 / 3600, 15 + 44 / 60.0 + 59.9 / 3600},
        {-4, 4 + 6 / 60.0 + 24.8 / 3600, 16 + 43 / 60.0 + 36.8 / 3600},
    };
    for (const auto& c : cases) {
        SkyOptions sky;
        sky.horizonDegrees = c.horizon;
        AccurateMethod m({44.4139, 26.0963, 0}, sky);
        const UtInstant a = UtInstantOf(from), b = UtInstantOf(from + 1);
        const SpanEvents rise = m.Search(Body::Sun, Phenomenon::Rise, a, b);
        const SpanEvents set = m.Search(Body::Sun, Phenomenon::Set, a, b);
        ASSERT_EQ(rise.instants.size(), 1u);
        ASSERT_EQ(set.instants.size(), 1u);
        EXPECT_NEAR(UtDaysOf(rise.instants[0]), midnight + c.rise / 24, 2 * Second) << c.horizon;
        EXPECT_NEAR(UtDaysOf(set.instants[0]), midnight + c.set / 24, 2 * Second) << c.horizon;
    }
}

}  // namespace
}  // namespace pe
