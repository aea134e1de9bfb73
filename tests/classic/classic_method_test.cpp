#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "dating/local_zone.hpp"
#include "classic/classic_method.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Day;

ObserverSite Site(long double latitude, long double longitudeHours)
{
    ObserverSite site;
    site.latitude = latitude;
    site.longitude = longitudeHours;
    return site;
}


// The UT day of a date, as the search is asked for it.
SpanEvents SearchUtDate(ClassicMethod& method, Body body, Phenomenon event, DayNumber day)
{
    return method.Search(body, event, UtInstant{day, 0.0L}, UtInstant{day + 1, 0.0L});
}

// The Sun's place from the method's own theory: the equinox and the solstice of 2000.
TEST(SunPlace, AtTheEquinoxAndTheSolstice)
{
    Real48 ra, dec;
    SunPlace(2451623.815972L, ra, dec);  // 2000 March 20, 7:35 UT
    EXPECT_NEAR(static_cast<double>(dec), 0.0, 0.01);
    EXPECT_NEAR(std::fmod(static_cast<double>(ra) + 12.0, 24.0) - 12.0, 0.0, 0.001);
    SunPlace(2451716.575L, ra, dec);  // 2000 June 21, 1:48 UT
    EXPECT_NEAR(static_cast<double>(dec), 23.439, 0.005);
    EXPECT_NEAR(static_cast<double>(ra), 6.0, 0.002);
}

// Bucharest: the Sun's events against PyEphem (pressure 0, horizon -0:50 and -18 degrees, the centre).
TEST(ClassicMethod, TheSunsEventsAgreeWithPyEphemToSeconds)
{
    ClassicMethod method(Site(44.4139L, 1.7397541L));
    struct Case {
        DayNumber day;
        Phenomenon event;
        double hours;  // PyEphem, UT
    } cases[] = {
        {Day(2027, 3, 27), Phenomenon::Dawn, 2 + 27 / 60.0 + 42 / 3600.0},
        {Day(2027, 3, 27), Phenomenon::Rise, 4 + 6 / 60.0 + 43 / 3600.0},
        {Day(2027, 3, 27), Phenomenon::Set, 16 + 36 / 60.0 + 12 / 3600.0},
        {Day(2027, 3, 27), Phenomenon::Dusk, 18 + 15 / 60.0 + 35 / 3600.0},
        {Day(2027, 6, 21), Phenomenon::Dawn, 0 + 2 / 60.0 + 39 / 3600.0},
        {Day(2027, 6, 21), Phenomenon::Dusk, 20 + 32 / 60.0 + 6 / 3600.0},
        {Day(2027, 12, 21), Phenomenon::Rise, 5 + 48 / 60.0 + 22 / 3600.0},
        {Day(2027, 12, 21), Phenomenon::Set, 14 + 38 / 60.0 + 38 / 3600.0},
    };
    for (const Case& c : cases) {
        const SpanEvents found = SearchUtDate(method, Body::Sun, c.event, c.day);
        ASSERT_EQ(found.instants.size(), 1u) << static_cast<int>(c.event);
        EXPECT_NEAR(static_cast<double>(found.instants[0].hours), c.hours, 0.5 / 60) << static_cast<int>(c.event);
    }
}

// 78 degrees north: midnight Sun in June, polar night in winter, twilight at noon in December.
TEST(ClassicMethod, PolarDatesSayUpOrDown)
{
    ClassicMethod method(Site(78.0L, 1.0L));
    struct Case {
        DayNumber day;
        Phenomenon event;
        DayState state;
        std::size_t events;
    } cases[] = {
        {Day(2027, 6, 21), Phenomenon::Rise, DayState::Up, 0},
        {Day(2027, 6, 21), Phenomenon::Set, DayState::Up, 0},
        {Day(2027, 6, 21), Phenomenon::Dawn, DayState::Up, 0},
        {Day(2027, 6, 21), Phenomenon::Dusk, DayState::Up, 0},
        {Day(2027, 6, 21), Phenomenon::Transit, DayState::Event, 1},
        {Day(2027, 12, 21), Phenomenon::Rise, DayState::Down, 0},
        {Day(2027, 12, 21), Phenomenon::Set, DayState::Down, 0},
        {Day(2027, 12, 21), Phenomenon::Dawn, DayState::Event, 1},
        {Day(2027, 12, 21), Phenomenon::Transit, DayState::Event, 1},
        {Day(2027, 3, 21), Phenomenon::Rise, DayState::Event, 1},
    };
    for (const Case& c : cases) {
        const SpanEvents found = SearchUtDate(method, Body::Sun, c.event, c.day);
        EXPECT_EQ(found.instants.size(), c.events) << c.day << " " << static_cast<int>(c.event);
        if (c.events == 0) {
            EXPECT_EQ(found.quiet, c.state) << c.day << " " << static_cast<int>(c.event);
        }
    }
    // A planet near the pole: Jupiter (declination about +16 in mid-2026) never sets at 78 N.
    const SpanEvents jupiter = SearchUtDate(method, Body::Jupiter, Phenomenon::Set, Day(2026, 7, 1));
    EXPECT_TRUE(jupiter.instants.empty());
    EXPECT_EQ(jupiter.quiet, DayState::Up);
}

// At 12 h west the Sun transits near 0h UT: the daily search finds it at the
// start of a date and again, extrapolated, at the end of the date before. The
// rule that two finds less than an hour apart are one event keeps exactly one
// transit per date, none lost.
TEST(ClassicMethod, AnEventFoundOnTwoUtDatesIsOneEvent)
{
    ClassicMethod method(Site(0.0L, -12.0L));
    const FixedZone zone(-12 * 3600);
    const DayNumber first = Day(2027, 1, 1);
    for (DayNumber day = first; day < first + 730; ++day) {
        const SpanEvents found =
            method.Search(Body::Sun, Phenomenon::Transit, zone.MidnightOf(day), zone.MidnightOf(day + 1));
        ASSERT_EQ(found.instants.size(), 1u) << CivilDateOfDayNumber(day).year << "-" << CivilDateOfDayNumber(day).month
                                             << "-" << CivilDateOfDayNumber(day).day;
    }
}

// A run of every column shares the 0h values of each date between its
// columns: each column's events are those of the column searched alone, bit
// for bit, at three sites (both hemispheres, both sides of 0h UT) and in far
// eras.
TEST(ClassicMethod, EveryColumnTogetherGivesEachColumnsEventsAloneBitForBit)
{
    const struct {
        ObserverSite site;
        Int16 year;
    } runs[] = {
        {Site(44.4139L, 1.7397541L), 2027}, {Site(64.1466L, -1.4593L), 2027}, {Site(-33.4489L, -4.7111L), 2027},
        {Site(44.4139L, 1.7397541L), -4000}, {Site(44.4139L, 1.7397541L), 9000},
    };
    const Phenomenon planetEvents[] = {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Transit};
    const Phenomenon sunEvents[] = {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Transit, Phenomenon::Dawn,
                                    Phenomenon::Dusk};
    struct Column {
        Body body;
        Phenomenon event;
    };
    std::vector<Column> columns;
    for (Body b : {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn, Body::Uranus, Body::Neptune})
        for (Phenomenon e : planetEvents) columns.push_back({b, e});
    for (Phenomenon e : sunEvents) columns.push_back({Body::Sun, e});
    constexpr int Days = 40;
    for (const auto& r : runs) {
        const FixedZone zone(static_cast<int>(llroundl(r.site.longitude)) * 3600);
        const DayNumber first = Day(r.year, 3, 1);
        // [date][column] -> the instants' bits and the quiet state
        const auto text = [](const SpanEvents& e) {
            std::string t = std::to_string(static_cast<int>(e.quiet));
            char buf[64];
            for (const UtInstant& i : e.instants) {
                std::snprintf(buf, sizeof buf, " %ld %La", static_cast<long>(i.day), i.hours);
                t += buf;
            }
            return t;
        };
        std::vector<std::vector<std::string>> together(Days), alone(Days);
        ClassicMethod all(r.site);
        for (int d = 0; d < Days; ++d)
            for (const Column& c : columns)
                together[d].push_back(text(all.Search(c.body, c.event, zone.MidnightOf(first + d),
                                                      zone.MidnightOf(first + d + 1))));
        for (const Column& c : columns) {
            ClassicMethod one(r.site);
            for (int d = 0; d < Days; ++d)
                alone[d].push_back(
                    text(one.Search(c.body, c.event, zone.MidnightOf(first + d), zone.MidnightOf(first + d + 1))));
        }
        for (int d = 0; d < Days; ++d)
            for (std::size_t c = 0; c < columns.size(); ++c)
                EXPECT_EQ(together[d][c], alone[d][c])
                    << "year " << r.year << " latitude " << static_cast<double>(r.site.latitude) << " day " << d
                    << " column " << c;
    }
}

TEST(ClassicMethod, SupportsTwilightForTheSunOnly)
{
    const ClassicMethod method(Site(0.0L, 0.0L));
    EXPECT_TRUE(method.Supports(Body::Sun, Phenomenon::Dawn));
    EXPECT_TRUE(method.Supports(Body::Mars, Phenomenon::Transit));
    EXPECT_FALSE(method.Supports(Body::Mars, Phenomenon::Dusk));
    EXPECT_FALSE(method.Supports(Body::Moon, Phenomenon::Rise));
}

}  // namespace
}  // namespace pe
