#include <gtest/gtest.h>

#include "classic/timing.hpp"

namespace pe {
namespace {

constexpr double SixDecimals = 5e-7;  // half a unit in the sixth decimal
constexpr long double RightAscension = 6.0L;

double EventSidereal(HorizonKind horizon, long double latitude, long double declination,
                     EventKind kind, long double before = -55.5L)
{
    Real48 eventSidereal(before);
    RiseSetFromTransit(horizon, Real48(latitude), Real48(declination), Real48(RightAscension),
                       eventSidereal, kind);
    return eventSidereal.value();
}

struct Case {
    HorizonKind horizon;
    long double latitude;
    long double declination;
    double rising;
    double setting;
    double tolerance;
};

void Check(const Case& c)
{
    SCOPED_TRACE(testing::Message() << "'" << c.horizon << "' latitude " << static_cast<double>(c.latitude)
                                    << " declination " << static_cast<double>(c.declination));
    EXPECT_NEAR(EventSidereal(c.horizon, c.latitude, c.declination, Rising), c.rising, c.tolerance);
    EXPECT_NEAR(EventSidereal(c.horizon, c.latitude, c.declination, Setting), c.setting, c.tolerance);
    EXPECT_EQ(EventSidereal(c.horizon, c.latitude, c.declination, MeridianTransit), RightAscension);
}

TEST(RiseSetFromTransit, SemiArcForEachHorizonCircle)
{
    const Case cases[] = {
        {PlanetHorizon, 44.4139L, 0.0L, -0.052888, 12.052888, SixDecimals},     // c = -0.013846
        {SunHorizon, 44.4139L, 0.0L, -0.077779, 12.077779, SixDecimals},
        {TwilightHorizon, 44.4139L, 0.0L, -1.708902, 13.708902, SixDecimals},   // c = -0.432613
        {PlanetHorizon, 44.4139L, 20.0L, -1.453191, 13.453191, SixDecimals},
        {PlanetHorizon, 44.4139L, -20.0L, 1.332701, 10.667299, SixDecimals},
    };
    for (const auto& c : cases) Check(c);
}

TEST(RiseSetFromTransit, CosinesNextToMinusOneGiveTwelveHours)
{
    const Case cases[] = {
        // c = -0.998951, just outside the band: H = 11.825019 h.
        {PlanetHorizon, 65.0L, 24.4102L, -5.825019, 17.825019, SixDecimals},
        // c = -0.999395, inside the band.
        {PlanetHorizon, 65.0L, 24.42L, -6.0, 18.0, 0.0},
        // c = -1 exactly, where the quotient would divide by zero.
        {PlanetHorizon, 65.0L, 24.433333333348855L, -6.0, 18.0, 0.0},
        // One step further north c falls below -1: the planet never sets.
        {PlanetHorizon, 65.0L, 24.433333333377959L, NoEventHours, NoEventHours, 0.0},
    };
    for (const auto& c : cases) Check(c);
}

TEST(RiseSetFromTransit, NoCrossingOfTheHorizonCircle)
{
    const Case cases[] = {
        {PlanetHorizon, 70.0L, 25.0L, NoEventHours, NoEventHours, 0.0},    // c = -1.313076: always up
        {PlanetHorizon, 70.0L, -25.0L, NoEventHours, NoEventHours, 0.0},   // c = 1.249264: never up
        // At the poles and for a polar declination the denominator is tiny, not zero.
        {PlanetHorizon, 90.0L, 10.0L, NoEventHours, NoEventHours, 0.0},
        {PlanetHorizon, -90.0L, 10.0L, NoEventHours, NoEventHours, 0.0},
        {PlanetHorizon, 44.4139L, 90.0L, NoEventHours, NoEventHours, 0.0},
        // c = 1 exactly: the planet touches the circle; rising, setting and transit coincide.
        {PlanetHorizon, 65.0L, -25.566666666666667L, RightAscension, RightAscension, 0.0},
    };
    for (const auto& c : cases) Check(c);
}

TEST(RiseSetFromTransit, LeavesTheResultAloneForUnknownKinds)
{
    constexpr long double before = -55.5L;
    for (EventKind kind : {EventKind{0}, EventKind{4}, EventKind{-1}}) {
        EXPECT_EQ(EventSidereal(PlanetHorizon, 44.4139L, 0.0L, kind, before), before) << kind;
    }
    // The characters are compared exactly; the transit needs no horizon.
    for (HorizonKind horizon : {'s', 'P', 'C', 'x', '\0'}) {
        EXPECT_EQ(EventSidereal(horizon, 44.4139L, 0.0L, Rising, before), before) << horizon;
        EXPECT_EQ(EventSidereal(horizon, 44.4139L, 0.0L, Setting, before), before) << horizon;
        EXPECT_EQ(EventSidereal(horizon, 44.4139L, 0.0L, MeridianTransit, before), RightAscension)
            << horizon;
    }
}

}  // namespace
}  // namespace pe
