// The accurate method's twilights, lower transits and the Moon's phases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "accurate/accurate_method.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Day;

constexpr double Second = 1.0 / 86400.0;

double Ut(int y, int m, int d, int hh, int mi, double ss)
{
    return static_cast<double>(Day(y, m, d) - 2451545) - 0.5 + (hh + mi / 60.0 + ss / 3600.0) / 24.0;
}

// The events of a span of 24 hours from `from`.
SpanEvents Events(AccurateMethod& m, Body body, Phenomenon e, double from, double hours = 24)
{
    return m.Search(body, e, UtInstantOf(from), UtInstantOf(from + hours / 24));
}

struct Site {
    const char* name;
    GeodeticSite site;
};
const Site Bucharest{"Bucharest", {44.4139, 26.0963, 0}};
const Site Quito{"Quito", {-0.18, -78.47, 0}};
const Site Sydney{"Sydney", {-33.87, 151.21, 0}};
const Site North60{"60N", {60, 10, 0}};
const Site North66{"66N", {66, 20, 0}};

// The local day's span: from the site's mean midnight.
double MeanMidnight(const Site& s, int y, int m, int d) { return Ut(y, m, d, 0, 0, 0) - s.site.longitudeDegrees / 360.0; }

// Expected instants are Astronomy Engine's SearchAltitude of the Sun's
// centre at -6, -12 and -18 degrees (geometric, as the conventions take
// them), rounded to the second.
struct TwilightCase {
    Site site;
    int y, m, d;
    Phenomenon event;
    double expected;   // UT days; NAN for none
    DayState quiet;    // without an event
};

TEST(SkyEvents, TwilightsAtFourLatitudesAndTheWhiteNights)
{
    const TwilightCase cases[] = {
        {Bucharest, 2027, 3, 15, Phenomenon::CivilDawn, Ut(2027, 3, 15, 3, 59, 53), DayState::None},
        {Bucharest, 2027, 3, 15, Phenomenon::NauticalDusk, Ut(2027, 3, 15, 17, 23, 59), DayState::None},
        {Bucharest, 2027, 6, 21, Phenomenon::Dawn, Ut(2027, 6, 21, 0, 2, 39), DayState::None},
        {Bucharest, 2027, 12, 21, Phenomenon::CivilDusk, Ut(2027, 12, 21, 15, 12, 5), DayState::None},
        {Quito, 2027, 6, 21, Phenomenon::NauticalDawn, Ut(2027, 6, 21, 10, 23, 34), DayState::None},
        {Quito, 2027, 12, 21, Phenomenon::CivilDusk, Ut(2027, 12, 21, 23, 38, 31), DayState::None},
        {Sydney, 2027, 6, 21, Phenomenon::CivilDusk, Ut(2027, 6, 21, 7, 21, 30), DayState::None},
        {Sydney, 2027, 12, 21, Phenomenon::NauticalDawn, Ut(2027, 12, 20, 17, 35, 27), DayState::None},
        {North60, 2027, 3, 15, Phenomenon::Dusk, Ut(2027, 3, 15, 19, 44, 37), DayState::None},
        {North60, 2027, 12, 21, Phenomenon::NauticalDawn, Ut(2027, 12, 21, 6, 27, 5), DayState::None},
        // White nights: at 60 N the Sun dips 6.6° at midnight, so civil
        // twilight ends and begins while nautical and astronomical never do;
        // at 66 N it stays above 6° below.
        {North60, 2027, 6, 21, Phenomenon::CivilDusk, Ut(2027, 6, 21, 22, 34, 23), DayState::None},
        {North60, 2027, 6, 21, Phenomenon::NauticalDusk, NAN, DayState::Up},
        {North60, 2027, 6, 21, Phenomenon::Dawn, NAN, DayState::Up},
        {North66, 2027, 6, 21, Phenomenon::CivilDawn, NAN, DayState::Up},
        {North66, 2027, 6, 21, Phenomenon::NauticalDusk, NAN, DayState::Up},
        {North66, 2027, 12, 21, Phenomenon::CivilDusk, Ut(2027, 12, 21, 13, 42, 18), DayState::None},
    };
    for (const TwilightCase& c : cases) {
        AccurateMethod m(c.site.site);
        const SpanEvents e = Events(m, Body::Sun, c.event, MeanMidnight(c.site, c.y, c.m, c.d));
        SCOPED_TRACE(std::string(c.site.name) + " " + std::to_string(c.m) + "/" + std::to_string(c.d) + " " +
                     std::to_string(static_cast<int>(c.event)));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(e.instants.empty());
            EXPECT_EQ(e.quiet, c.quiet);
            continue;
        }
        ASSERT_EQ(e.instants.size(), 1u);
        EXPECT_NEAR(UtDaysOf(e.instants[0]), c.expected, 2 * Second);
    }
}

// A circumpolar body culminates twice a day: the lower transit 12 sidereal
// hours from the upper, and the body is at its lowest then.
TEST(SkyEvents, LowerTransitOfACircumpolarBody)
{
    AccurateMethod m({78.2, 15.6, 0});
    const double from = Ut(2027, 6, 20, 0, 0, 0);
    for (Body body : {Body::Sun, Body::Jupiter}) {
        const SpanEvents upper = Events(m, body, Phenomenon::Transit, from);
        const SpanEvents lower = Events(m, body, Phenomenon::LowerTransit, from);
        ASSERT_EQ(upper.instants.size(), 1u);
        ASSERT_EQ(lower.instants.size(), 1u);
        const double tu = UtDaysOf(upper.instants[0]), tl = UtDaysOf(lower.instants[0]);
        EXPECT_NEAR(std::fabs(tl - tu), 0.5, 10.0 / 1440);  // half a day, within the body's own motion
        // The lowest altitude of the day, to the second's motion.
        const double at = m.PlaceAt(body, tl).altitude;
        EXPECT_LT(at, m.PlaceAt(body, tl - 600 * Second).altitude);
        EXPECT_LT(at, m.PlaceAt(body, tl + 600 * Second).altitude);
        EXPECT_GT(at, 0.0) << "circumpolar at 78 N in June";
    }
}

// The phases against the almanac offices' published instants (UT, to the
// minute): within the minute's half plus 15 s.
TEST(SkyEvents, MoonPhasesAgainstPublishedInstants)
{
    const struct {
        Phenomenon phase;
        double published;
    } cases[] = {
        {Phenomenon::NewMoon, Ut(2000, 1, 6, 18, 14, 0)},
        {Phenomenon::FirstQuarter, Ut(2000, 1, 14, 13, 34, 0)},
        {Phenomenon::FullMoon, Ut(2000, 1, 21, 4, 40, 0)},
        {Phenomenon::LastQuarter, Ut(2000, 1, 28, 7, 57, 0)},
        {Phenomenon::NewMoon, Ut(2024, 4, 8, 18, 21, 0)},
        {Phenomenon::FirstQuarter, Ut(2024, 4, 15, 19, 13, 0)},
        {Phenomenon::FullMoon, Ut(2024, 4, 23, 23, 49, 0)},
        {Phenomenon::LastQuarter, Ut(2024, 5, 1, 11, 27, 0)},
    };
    AccurateMethod m(Bucharest.site);
    for (const auto& c : cases) {
        const double from = std::floor(c.published + 0.5) - 0.5;  // the UT date
        const SpanEvents e = Events(m, Body::Moon, c.phase, from);
        ASSERT_EQ(e.instants.size(), 1u);
        EXPECT_NEAR(UtDaysOf(e.instants[0]), c.published, 45 * Second);
        ASSERT_EQ(e.light.size(), 1u);
        const double expected = c.phase == Phenomenon::NewMoon ? 0 : c.phase == Phenomenon::FullMoon ? 1 : 0.5;
        EXPECT_NEAR(e.light[0].illuminated, expected, 0.01);
        // And no second phase of the kind within the span's neighbours.
        EXPECT_TRUE(Events(m, Body::Moon, c.phase, from + 1).instants.empty());
    }
}

// A phase is on one date only, and the Moon's light is waxing from new to full.
TEST(SkyEvents, MoonLightWaxesFromNewToFull)
{
    AccurateMethod m(Bucharest.site);
    EXPECT_TRUE(m.MoonLightAt(Ut(2024, 4, 12, 0, 0, 0)).waxing);
    EXPECT_FALSE(m.MoonLightAt(Ut(2024, 4, 27, 0, 0, 0)).waxing);
    // Astronomy Engine's Illumination: 0.518 at 2027-03-15 20h UT.
    EXPECT_NEAR(m.MoonLightAt(Ut(2027, 3, 15, 20, 0, 0)).illuminated, 0.518, 0.003);
}

}  // namespace
}  // namespace pe
