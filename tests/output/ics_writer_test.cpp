/*
 * Feeds hand-made event rows to the calendar writer and reads the text back with libical, so that
 * fields are judged as a calendar program would see them. Write drives one writer through Begin,
 * BeginDate, Row and End for each site in turn, all into one stream, and Parse turns that text
 * into records in file order. Where the bytes themselves matter, as with folding, line ends and
 * the start and end of the calendar, the tests look at the raw text as well. The fixed stamp lets
 * two runs be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <libical/ical.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Row;

// 2027-06-21 12:00:00 UTC.
constexpr long long Stamp = 1813579200;

// North and east are positive: -33.9 and -70.65 come out as 33.9000S and 70.6500W. The rows must
// stand grouped by date, since Write starts a new date whenever localDay changes.
struct Site {
    std::string name;
    long double latitude, longitude;  // degrees
    std::vector<EventRow> rows;
};

// The file of a run over the sites, each a heading of its own.
std::string Write(const std::vector<Site>& sites)
{
    std::ostringstream out;
    const auto writer = MakeIcsWriter(out, Stamp);
    // One writer serves every site, with a Begin and an End for each. Only firstSite and lastSite
    // tell it where the calendar as a whole opens and closes.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        TableHeading h;
        h.latitude = sites[i].latitude;
        h.longitude = sites[i].longitude;
        h.zoneName = "Europe/Bucharest";
        h.methodName = "accurate";
        // An empty name is a site without one: the description then goes straight to the
        // coordinates, "Site 44.4268° N", where a named site has its name and a comma before them.
        h.listedSite = sites[i].name;
        h.firstSite = i == 0;
        h.lastSite = i + 1 == sites.size();
        writer->Begin(h);
        // Zero stands for "no date yet" and is set afresh for each site, so a second site on the
        // same dates gets its own BeginDate calls. A first row whose localDay were 0 would get
        // none.
        DayNumber day = 0;
        for (const EventRow& row : sites[i].rows) {
            if (row.localDay != day) {
                day = row.localDay;
                // The same offset is given twice, which makes every date here one without a change
                // of the clocks.
                writer->BeginDate(DateSpan{day, row.localDate, row.offsetSeconds, row.offsetSeconds});
            }
            writer->Row(row);
        }
        writer->End();
    }
    return out.str();
}

// The strings are copies, so a record outlives the libical component it was read from. The
// duration is in seconds.
struct Parsed {
    std::string uid, summary, description, dtstart, categories;
    double lat = 0, lon = 0;
    int duration = -1;
};

// The VEVENTs as libical reads the file back.
std::vector<Parsed> Parse(const std::string& text)
{
    std::vector<Parsed> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    EXPECT_NE(calendar, nullptr);
    // A function that returns a value cannot use ASSERT, so a failed parse is recorded above and
    // ends here with no events; the callers' ASSERT on the count then stops them before they
    // index.
    if (!calendar) return events;
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    // No X-LIC-ERROR properties: the parser found nothing wrong.
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Parsed p;
        p.uid = icalcomponent_get_uid(e);
        p.summary = icalcomponent_get_summary(e);
        p.description = icalcomponent_get_description(e);
        // The text form keeps the final Z of a UTC time, so comparing it also checks that the
        // start is not written as a floating or zoned time.
        p.dtstart = icaltime_as_ical_string(icalcomponent_get_dtstart(e));
        icalproperty* categories = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY);
        // An event without categories reads as empty text, which fails the comparison instead of
        // building a string from a null pointer.
        p.categories = categories ? icalproperty_get_categories(categories) : "";
        const icalgeotype geo = icalproperty_get_geo(icalcomponent_get_first_property(e, ICAL_GEO_PROPERTY));
        p.lat = geo.lat;
        p.lon = geo.lon;
        p.duration = icaldurationtype_as_int(icalcomponent_get_duration(e));
        events.push_back(p);
    }
    // The parsed tree belongs to the caller and is freed once, after the last event has been
    // copied out of it.
    icalcomponent_free(calendar);
    return events;
}

// Five rows, of which two are events, so two VEVENTs are expected. The hours are UT: 2.5 with an
// offset of 10800 s is 05:30 local, and 20 h 0 min 59.9 s rounds to 20:01:00.
const Site Bucharest{"",
                     44.4268L,
                     26.1025L,
                     {
                         Row({21, 6, 2027}, Body::Sun, Phenomenon::Rise, DayState::Event, 2.5L, 10800),
                         Row({21, 6, 2027}, Body::Sun, Phenomenon::Dusk, DayState::Up, 0, 10800),
                         Row({21, 6, 2027}, Body::Jupiter, Phenomenon::Set, DayState::Event, 20.0L + 59.9L / 3600, 10800),
                         Row({21, 6, 2027}, Body::Moon, Phenomenon::Transit, DayState::None, 0, 10800),
                         Row({21, 6, 2027}, Body::Saturn, Phenomenon::Rise, DayState::Down, 0, 10800),
                     }};

// One VEVENT per event row, nothing for the dates without one; each field
// as a calendar reads it back.
TEST(IcsWriter, OneEventPerEventRowReadBackByLibical)
{
    const std::vector<Parsed> events = Parse(Write({Bucharest}));
    // The loop below indexes expected by the number of events, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(events.size(), 2u);
    struct Expected {
        const char *uid, *summary, *dtstart, *categories, *description;
    } expected[] = {
        {"20270621T023000Z-sun-rise-44.4268N26.1025E@planet-events", "Sun rises", "20270621T023000Z", "Sun",
         "Local time 2027-06-21 05:30:00, UTC+03:00 (Europe/Bucharest)\nSite 44.4268° N, 26.1025° E\nMethod accurate"},
        {"20270621T200100Z-jupiter-set-44.4268N26.1025E@planet-events", "Jupiter sets", "20270621T200100Z", "Jupiter",
         "Local time 2027-06-21 23:01:00, UTC+03:00 (Europe/Bucharest)\nSite 44.4268° N, 26.1025° E\nMethod accurate"},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].uid, expected[i].uid);
        EXPECT_EQ(events[i].summary, expected[i].summary);
        EXPECT_EQ(events[i].dtstart, expected[i].dtstart);
        EXPECT_EQ(events[i].categories, expected[i].categories);
        EXPECT_EQ(events[i].description, expected[i].description);
        EXPECT_NEAR(events[i].lat, 44.4268, 1e-6);
        EXPECT_NEAR(events[i].lon, 26.1025, 1e-6);
        // An event is an instant, yet its entry lasts one minute, 60 seconds.
        EXPECT_EQ(events[i].duration, 60);
    }
}

// The summaries of every phenomenon, and the instants west and south, before
// 1970 and across the UT date.
TEST(IcsWriter, SummariesAndInstants)
{
    // With an offset of 0 the hours count from midnight UT of the row's date and may leave that
    // day: 24 h + 1/60 h on 1 January is 00:01 on the 2nd. For 4 January of the year 1, a Julian
    // date that is 2 January in the Gregorian calendar, -0.5 h gives 23:30 on 1 January.
    struct Case {
        EventRow row;
        const char *summary, *dtstart;
    } cases[] = {
        {Row({1, 1, 2027}, Body::Moon, Phenomenon::Rise, DayState::Event, 23.75L, 0), "Moon rises", "20270101T234500Z"},
        {Row({1, 1, 2027}, Body::Venus, Phenomenon::Transit, DayState::Event, 0.0L, 0), "Venus crosses the meridian",
         "20270101T000000Z"},
        {Row({1, 1, 1900}, Body::Sun, Phenomenon::Dawn, DayState::Event, 5.0L, 0), "Astronomical dawn",
         "19000101T050000Z"},
        {Row({15, 7, 1650}, Body::Sun, Phenomenon::Dusk, DayState::Event, 19.5L, 0), "Astronomical dusk",
         "16500715T193000Z"},
        {Row({1, 1, 2027}, Body::Neptune, Phenomenon::Set, DayState::Event, 24.0L + 1.0L / 60, 0), "Neptune sets",
         "20270102T000100Z"},
        // The walk's Julian dates before the reform are Gregorian instants here.
        {Row({4, 10, 1582}, Body::Mars, Phenomenon::Rise, DayState::Event, 6.0L, 0), "Mars rises", "15821014T060000Z"},
        {Row({4, 1, 1}, Body::Mars, Phenomenon::Rise, DayState::Event, -0.5L, 0), "Mars rises", "00010101T233000Z"},
        {Row({30, 12, 3000}, Body::Saturn, Phenomenon::Set, DayState::Event, 24.99L, 0), "Saturn sets",
         "30001231T005924Z"},
        {Row({29, 2, 2400}, Body::Mercury, Phenomenon::Rise, DayState::Event, 1.0L, 0), "Mercury rises",
         "24000229T010000Z"},
        {Row({1, 1, 2027}, Body::Sun, Phenomenon::CivilDusk, DayState::Event, 16.0L, 0), "Civil dusk",
         "20270101T160000Z"},
        {Row({1, 1, 2027}, Body::Sun, Phenomenon::NauticalDawn, DayState::Event, 5.5L, 0), "Nautical dawn",
         "20270101T053000Z"},
        {Row({1, 1, 2027}, Body::Saturn, Phenomenon::LowerTransit, DayState::Event, 2.0L, 0),
         "Saturn crosses the lower meridian", "20270101T020000Z"},
        {Row({1, 1, 2027}, Body::Moon, Phenomenon::FullMoon, DayState::Event, 3.25L, 0), "Full Moon",
         "20270101T031500Z"},
        {Row({1, 1, 2027}, Body::Moon, Phenomenon::NewMoon, DayState::Event, 3.25L, 0), "New Moon",
         "20270101T031500Z"},
    };
    for (const Case& c : cases) {
        // Each case is a calendar of its own with one row, so events[0] can only be that row.
        const std::vector<Parsed> events = Parse(Write({{"", -33.9L, -70.65L, {c.row}}}));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].summary, c.summary);
        EXPECT_EQ(events[0].dtstart, c.dtstart);
        // The hemisphere is a letter after four decimals, never a minus sign.
        EXPECT_NE(events[0].uid.find("33.9000S70.6500W"), std::string::npos) << events[0].uid;
        EXPECT_NEAR(events[0].lon, -70.65, 1e-6);
    }
}

// The text as RFC 5545 wants it: CR LF after every line, none longer than 75
// octets, a fold never inside a UTF-8 character, the commas, semicolons and
// backslashes of a site's name escaped and read back whole.
TEST(IcsWriter, LongLinesAreFoldedAndTextEscaped)
{
    // The Romanian letters take two octets each, which gives a fold that merely counts octets many
    // chances to split one.
    const std::string name = "Ştefăneşti de Jos; Ilfov, România \\ a name long enough to fold twice, "
                             "ăâîşţ ăâîşţ ăâîşţ ăâîşţ ăâîşţ ăâîşţ ăâîşţ ăâîşţ ăâîşţ";
    // A UID line of 78 octets, whose fold falls near its end.
    const EventRow transit = Row({21, 6, 2027}, Body::Jupiter, Phenomenon::Transit, DayState::Event, 10.0L, 36000);
    const std::string text = Write({{name, -33.9L, 147.327L, {Bucharest.rows[0], transit}}});
    std::size_t folds = 0;
    // Each turn takes one physical line, up to the next CR LF, and steps over those two octets;
    // the loop ends when the last pair closes the text exactly.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        const std::string line = text.substr(at, end - at);
        EXPECT_LE(line.size(), 75u) << line;
        // A CR or LF left inside a line would be a bare one, outside a CR LF pair.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        // A leading space marks a continuation of the line before.
        if (!line.empty() && line[0] == ' ') {
            ++folds;
            // The continuation's first octet begins a character.
            ASSERT_GT(line.size(), 1u);
            // In UTF-8 the octets after a character's first have the form 10xxxxxx. The letter ă
            // is C4 83: C4 & C0 is C0 and passes, while 83 & C0 is 80 and would show a split
            // character.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
        }
        at = end + 2;
    }
    EXPECT_GE(folds, 2u);
    const std::vector<Parsed> events = Parse(text);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].description.find("Site " + name + ", 33.9000° S, 147.3270° E"), std::string::npos)
        << events[0].description;
    // These 50 characters are the instant, the body with its event, and the coordinates: 16 + 16 +
    // 18. What follows is checked by the total length alone. With "UID:" in front the line passes
    // 75 octets, so this UID has been put together again from a folded line.
    EXPECT_EQ(events[1].uid.substr(0, 50), "20270621T100000Z-jupiter-transit-33.9000S147.3270E");
    EXPECT_EQ(events[1].uid.size(), 73u);
}

// A run over several sites is one calendar; two sites at the same
// coordinates under different names keep apart UIDs, and the same site gives
// the same UIDs in every run.
TEST(IcsWriter, SitesShareOneCalendarWithUidsOfTheirOwn)
{
    const Site a{"Bucharest", Bucharest.latitude, Bucharest.longitude, Bucharest.rows};
    // Same coordinates and same rows as the first site, so the name alone can tell the UIDs apart.
    const Site b{"Bucureşti", Bucharest.latitude, Bucharest.longitude, Bucharest.rows};
    const std::string text = Write({a, b});
    EXPECT_EQ(text.rfind("BEGIN:VCALENDAR", 0), 0u);
    EXPECT_EQ(text.find("BEGIN:VCALENDAR", 1), std::string::npos);
    // "END:VCALENDAR" is 13 octets and its CR LF 2 more. As find gives the first match, this also
    // shows that the calendar is not closed between the sites.
    EXPECT_EQ(text.find("END:VCALENDAR"), text.size() - 15);
    const std::vector<Parsed> events = Parse(text);
    ASSERT_EQ(events.size(), 4u);
    std::set<std::string> uids;
    for (const Parsed& e : events) uids.insert(e.uid);
    EXPECT_EQ(uids.size(), 4u);
    EXPECT_EQ(Write({a, b}), text);
    // Each site's events are those of its run alone.
    EXPECT_EQ(Parse(Write({b}))[0].uid, events[2].uid);
}

}  // namespace
}  // namespace pe
