// The library's API: the rows of a query across a clock change, the refusals
// in the command line's words, a search on two threads at once, the night
// and the places.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "planet_events/planet_events.hpp"

namespace {

namespace api = planet_events;

api::Query ClujSpring()
{
    api::Query q;
    q.site.place = "Cluj-Napoca";
    q.bodies = {"sun", "moon"};
    q.events = {"rise", "set", "full-moon"};
    q.start = api::Date{2027, 3, 27};  // the clocks go forward on the 28th
    q.days = 3;
    return q;
}

TEST(Api, RowsCarryEachEventsOwnOffsetAcrossTheClockChange)
{
    const api::Table t = api::Events(ClujSpring());
    EXPECT_EQ(t.heading.tz, "Europe/Bucharest");
    EXPECT_NEAR(t.heading.latitude, 46.7667, 1e-3);
    EXPECT_NEAR(t.heading.longitude, 23.6, 1e-3);  // degrees east
    EXPECT_EQ(t.heading.method, "accurate");
    ASSERT_EQ(t.rows.size(), 15u);  // 3 dates x 5 columns, each a row of an event or of its state
    for (const api::Row& r : t.rows) {
        if (r.state != api::State::Event) {
            EXPECT_EQ(r.event, "full-moon");
            continue;
        }
        // The local clock is the UT plus the offset at the event's own instant.
        const double localSeconds = std::fmod(r.ut + r.offsetSeconds, 86400.0);
        EXPECT_NEAR(localSeconds, std::fmod(r.localHours * 3600.0, 86400.0), 1e-3) << r.body << " " << r.event;
        EXPECT_EQ(r.illuminated.has_value(), r.body == "moon");
    }
    // The Sun rises at UTC+2 on the 27th and at UTC+3 on the 28th; the Moon's
    // rising at 01:06 on the 28th is before the change.
    EXPECT_EQ(t.rows[0].body, "sun");
    EXPECT_EQ(t.rows[0].offsetSeconds, 7200);
    EXPECT_EQ(t.rows[5].date.day, 28);
    EXPECT_EQ(t.rows[5].offsetSeconds, 10800);
    EXPECT_EQ(t.rows[7].body, "moon");
    EXPECT_EQ(t.rows[7].offsetSeconds, 7200);
    EXPECT_EQ(t.rows[7].date.day, 28);
    // 2027-03-27 04:15:38 UTC, as the command line's CSV gives it.
    EXPECT_EQ(static_cast<long long>(t.rows[0].ut), 1806120938LL);
}

TEST(Api, TheCallbackGetsTheRowsInOrderAndWhatItThrowsEndsTheSearch)
{
    std::vector<api::Row> rows;
    api::Events(ClujSpring(), [&](const api::Row& r) { rows.push_back(r); });
    EXPECT_EQ(rows.size(), api::Events(ClujSpring()).rows.size());
    int seen = 0;
    EXPECT_THROW(api::Events(ClujSpring(),
                             [&](const api::Row&) {
                                 if (++seen == 4) throw std::logic_error("enough");
                             }),
                 std::logic_error);
    EXPECT_EQ(seen, 4);
}

TEST(Api, BadQueriesAreRefusedInTheCommandLinesWords)
{
    struct Case {
        const char* what;
        void (*change)(api::Query&);
        const char* message;
    };
    const Case cases[] = {
        {"no body", [](api::Query& q) { q.bodies.clear(); }, "--planet: missing (1-7 or a planet's name)"},
        {"latitude", [](api::Query& q) { q.site = api::Site{"", 91.0, 26.1, {}}; }, "--lat: "},
        {"unknown place", [](api::Query& q) { q.site.place = "Clujj"; }, "--place: no place named 'Clujj'"},
        {"unknown zone", [](api::Query& q) { q.zone.tz = "Europe/Cluj"; }, "--tz: no zone 'Europe/Cluj'"},
        {"twilight of the Moon", [](api::Query& q) { q.bodies = {"moon"}; q.events = {"dawn"}; },
         "--event dawn: the twilights are the Sun's only"},
        {"year and days", [](api::Query& q) { q.year = 2027; }, "year: not with start, days or end"},
        {"out of the method's years", [](api::Query& q) { q.start = api::Date{3100, 1, 1}; }, "the accurate method covers the years 1000 to 3000"},
    };
    for (const Case& c : cases) {
        api::Query q = ClujSpring();
        c.change(q);
        try {
            api::Events(q);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const api::BadQuery& bad) {
            EXPECT_NE(std::string(bad.what()).find(c.message), std::string::npos) << c.what << ": " << bad.what();
        }
    }
}

TEST(Api, TwoThreadsSearchAtOnceAndGetTheRowsOfOneAloneWithOrWithoutASharedCache)
{
    api::Query year;
    year.site.latitude = -33.45;
    year.site.longitude = -70.67;
    year.bodies = {"all", "sun", "moon"};
    year.events = {"rise", "set", "transit"};
    year.year = 2027;
    api::Query spring = ClujSpring();
    spring.days = 90;
    const api::Table aloneYear = api::Events(year), aloneSpring = api::Events(spring);
    // Each its own sky, then one cache shared by both threads.
    const api::Cache cache;
    for (const api::Cache* shared : {static_cast<const api::Cache*>(nullptr), &cache}) {
        year.cache = spring.cache = shared;
        api::Table both[2];
        std::thread other([&] { both[1] = api::Events(spring); });
        both[0] = api::Events(year);
        other.join();
        for (int i = 0; i < 2; ++i) {
            const api::Table& alone = i == 0 ? aloneYear : aloneSpring;
            ASSERT_EQ(both[i].rows.size(), alone.rows.size());
            for (std::size_t k = 0; k < alone.rows.size(); ++k) {
                ASSERT_EQ(both[i].rows[k].ut, alone.rows[k].ut) << k;
                ASSERT_EQ(both[i].rows[k].event, alone.rows[k].event) << k;
            }
        }
    }
    EXPECT_GT(cache.Bytes(), 0u);
}

TEST(Api, TonightAndThePlaces)
{
    api::NightQuery q;
    q.site.latitude = 44.43;
    q.site.longitude = 26.10;
    q.date = api::Date{2027, 3, 15};
    const api::Night n = api::Tonight(q);
    EXPECT_EQ(n.heading.tz, "Europe/Bucharest");  // the nearest place's
    ASSERT_TRUE(n.sunset && n.sunrise && n.astronomicalDusk);
    EXPECT_LT(n.sunset->ut, n.astronomicalDusk->ut);
    EXPECT_LT(n.astronomicalDusk->ut, n.sunrise->ut);
    EXPECT_EQ(n.sunset->date.day, 15);
    EXPECT_EQ(n.sunrise->date.day, 16);
    EXPECT_EQ(n.planets.size(), 7u);
    q.method = "classic";
    EXPECT_THROW(api::Tonight(q), api::BadQuery);

    const std::vector<api::Place> york = api::FindPlaces("york");
    ASSERT_GE(york.size(), 2u);
    EXPECT_EQ(york[0].name, "York");  // named exactly first
    EXPECT_TRUE(api::FindPlaces("").empty());
    const std::vector<api::Place> cluj = api::FindPlaces("Cluj-Napoca");
    ASSERT_EQ(cluj.size(), 1u);
    EXPECT_EQ(cluj[0].tz, "Europe/Bucharest");
    EXPECT_EQ(cluj[0].countryCode, "RO");
}

}  // namespace
