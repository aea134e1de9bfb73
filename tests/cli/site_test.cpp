/*
 * Checks how typed words become a site, a zone, a method and a span of days, and what is said when
 * they are refused. The tests are mostly tables of rows: first texts through ParseDegrees, then
 * site options already filled in through ResolveSite, then the place listing, and last whole
 * argument lists through ParseOptions and CheckOptions. Places come from a small gazetteer built
 * in memory and handed over by a callback, so a test can tell whether it was asked for. Refusals
 * arrive as a BadOption, whose message and usage flag are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/find_place.hpp"
#include "cli/options.hpp"
#include "cli/site.hpp"

namespace pe {
namespace {

// One accepted text with the axis it is read for and the signed degrees it must give: north and
// east positive, south and west negative.
struct Degrees {
    const char* text;
    Axis axis;
    double degrees;
};

class ParsingDegrees : public ::testing::TestWithParam<Degrees> {};

TEST_P(ParsingDegrees, TakesASignOrAHemisphereLetter)
{
    const Degrees& c = GetParam();
    // Compared exactly, with no tolerance: "33.9S" must give the very double that the literal
    // -33.9 gives.
    EXPECT_EQ(ParseDegrees("--x", c.axis, c.text), c.degrees) << c.text;
}

// The limits themselves are taken (90S, 180w, -180), and letters count in either case. The degree
// sign is spelled as its two UTF-8 bytes. A hex escape swallows every hex digit after it, so a row
// with E straight after \xB0 would need its string split in two; a blank or an N ends the escape.
INSTANTIATE_TEST_SUITE_P(
    Values, ParsingDegrees,
    ::testing::Values(Degrees{"44.43N", Axis::Latitude, 44.43}, Degrees{"33.9S", Axis::Latitude, -33.9},
                      Degrees{"33.9s", Axis::Latitude, -33.9}, Degrees{"-33.9", Axis::Latitude, -33.9},
                      Degrees{"+44", Axis::Latitude, 44}, Degrees{"90S", Axis::Latitude, -90},
                      Degrees{".5N", Axis::Latitude, 0.5}, Degrees{"26.1E", Axis::Longitude, 26.1},
                      Degrees{"74.0W", Axis::Longitude, -74.0}, Degrees{"180w", Axis::Longitude, -180},
                      Degrees{"-180", Axis::Longitude, -180}, Degrees{"10.75", Axis::Longitude, 10.75},
                      // As people type them: a blank or a degree sign before the letter, blanks around.
                      Degrees{"19.8207 N", Axis::Latitude, 19.8207}, Degrees{"155.4681 w", Axis::Longitude, -155.4681},
                      Degrees{"19.8207\xC2\xB0 N", Axis::Latitude, 19.8207}, Degrees{" 44.43N ", Axis::Latitude, 44.43},
                      Degrees{"26.1\xC2\xB0", Axis::Longitude, 26.1}));

// One text that must be refused. The axis matters as much as the text: "26.1E" is refused for a
// latitude and taken for a longitude.
struct Refused {
    const char* text;
    Axis axis;
    const char* says;  // a part of the message
};

class RefusingDegrees : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusingDegrees, NamesTheOptionAndWhatWasWrong)
{
    const Refused& c = GetParam();
    try {
        ParseDegrees("--lat", c.axis, c.text);
        // Reached only when nothing was thrown; without it a text wrongly accepted would pass the
        // test unnoticed.
        ADD_FAILURE() << c.text << " was taken";
    } catch (const BadOption& bad) {
        // rfind with position 0 looks at the start of the message only, so this demands the
        // option's name as a prefix; the next check finds its words anywhere.
        EXPECT_EQ(bad.message.rfind("--lat: ", 0), 0u) << bad.message;
        EXPECT_NE(bad.message.find(c.says), std::string::npos) << bad.message;
    }
}

// "90.0001" lies just past the limit that "90S" meets above. "1e1", "0x10" and "nan" are numbers
// to the C library's strtod but not to this parser. "- 44 N" must be refused for having both sign
// and letter, even with blanks between them.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusingDegrees,
    ::testing::Values(Refused{"-33.9S", Axis::Latitude, "not both"}, Refused{"+26E", Axis::Longitude, "not both"},
                      Refused{"26.1E", Axis::Latitude, "longitude's letter"},
                      Refused{"44N", Axis::Longitude, "latitude's letter"}, Refused{"90.0001", Axis::Latitude, "-90 to 90"},
                      Refused{"91N", Axis::Latitude, "-90 to 90"}, Refused{"180.5W", Axis::Longitude, "-180 to 180"},
                      Refused{"N", Axis::Latitude, "got 'N'"}, Refused{"", Axis::Latitude, "expected"},
                      Refused{"1e1", Axis::Latitude, "expected"}, Refused{"0x10", Axis::Latitude, "expected"},
                      Refused{"nan", Axis::Latitude, "expected"}, Refused{"4.4.4", Axis::Latitude, "expected"},
                      Refused{"4 4N", Axis::Latitude, "expected"}, Refused{"44NN", Axis::Latitude, "expected"},
                      Refused{"- 44 N", Axis::Latitude, "not both"}, Refused{"\xC2\xB0N", Axis::Latitude, "expected"}));

Gazetteer Places()
{
    // Each row is name, state, country, country code, zone, latitude, longitude and population.
    // The tests lean on these values: two places named Paris with different populations, an empty
    // state, and a zone for Nowhere that no tz database has. A change here can alter the expected
    // notes, suggestions and column widths below.
    return Gazetteer({
        {"Paris", "Île-de-France Region", "France", "FR", "Europe/Paris", 48.85341, 2.34880, 2138551},
        {"Paris", "Texas", "United States of America", "US", "America/Chicago", 33.66094, -95.55551, 24782},
        {"Cluj-Napoca", "Cluj", "Romania", "RO", "Europe/Bucharest", 46.76667, 23.6, 316748},
        {"Bucharest", "Bucureşti", "Romania", "RO", "Europe/Bucharest", 44.43225, 26.10626, 1877155},
        {"Oslo", "Oslo", "Norway", "NO", "Europe/Oslo", 59.91273, 10.74609, 580000},
        {"Nowhere", "", "Atlantis", "XX", "Atlantis/Nowhere", 0, -30, 20000},
    });
}

// The site options as the command line gives them, and what the run takes.
struct Sited {
    const char* name;
    SiteOptions given;
    double latitude, longitudeDegrees;  // the site taken
    const char* tz;                     // the zone taken, or null for the fixed zone
    const char* note;                   // a part of the one note, or null for none
    bool loads;                         // whether the gazetteer is needed
};

class ResolvingSites : public ::testing::TestWithParam<Sited> {};

// Starts each row from a request that already holds the classic site and UT+2, so a row that gives
// no site shows whether ResolveSite leaves those values alone.
TEST_P(ResolvingSites, TakeTheSiteAndZoneAndSayWhatWasAssumed)
{
    const Sited& c = GetParam();
    const Gazetteer places = Places();
    int loaded = 0;
    Request r;
    r.site.latitude = 44.4139L;
    // The classic longitude is in hours: 1.7397541 h times 15 is 26.0963115 degrees, the value the
    // classic rows expect as BucharestLongitude.
    r.site.longitude = DegreesOfClassicHours(1.7397541L);
    r.site.timeZone = 2;
    // The callback counts its calls, which shows whether the gazetteer was needed. Its return type
    // is written out because a deduced one would drop the reference and return a copy.
    ResolveSite(c.given, r, [&]() -> const Gazetteer& {
        ++loaded;
        return places;
    });
    EXPECT_NEAR(static_cast<double>(r.site.latitude), c.latitude, 1e-9) << c.name;
    EXPECT_NEAR(static_cast<double>(r.site.longitude), c.longitudeDegrees, 1e-9) << c.name;
    // A null tz means the fixed offset of the site is in force; both sides turn null into "fixed"
    // so that they compare as strings.
    EXPECT_EQ(r.tz ? r.tz->Name() : std::string("fixed"), c.tz ? c.tz : "fixed") << c.name;
    if (c.note) {
        // ASSERT rather than EXPECT, since the next line indexes the first note and must not run
        // when there is none.
        ASSERT_EQ(r.notes.size(), 1u) << c.name;
        EXPECT_NE(r.notes[0].find(c.note), std::string::npos) << c.name << ": " << r.notes[0];
    } else {
        // The streamed text is evaluated only when the check fails, that is when there is a note,
        // so front() is never called on an empty list.
        EXPECT_TRUE(r.notes.empty()) << c.name << ": " << r.notes.front();
    }
    EXPECT_EQ(loaded > 0, c.loads) << c.name;
}

// The zone flag says only that a zone was given, not which; rows that set it expect the fixed zone
// to stay.
SiteOptions Place(const char* text, bool zone = false)
{
    SiteOptions s;
    s.place = text;
    s.zone = zone;
    return s;
}

// From here on the plain name Degrees means this function and hides the struct of the same name,
// so rows of that struct have to stay above it.
SiteOptions Degrees(double lat, double lon, bool tz = false)
{
    SiteOptions s;
    s.lat = lat;
    s.lon = lon;
    s.tz = tz;
    return s;
}

SiteOptions Classic(bool latitude, bool zone)
{
    SiteOptions s;
    s.latitude = latitude;
    s.zone = zone;
    return s;
}

constexpr double BucharestLongitude = 1.7397541 * 15;

INSTANTIATE_TEST_SUITE_P(
    Options, ResolvingSites,
    ::testing::Values(
        Sited{"a place and its zone", Place("Cluj-Napoca,RO"), 46.76667, 23.6, "Europe/Bucharest", nullptr, true},
        Sited{"several of the name: the most populous, said", Place("paris"), 48.85341, 2.34880, "Europe/Paris",
              "took Paris, Île-de-France Region, France (48.8534N 2.3488E, Europe/Paris), the most populous of 2", true},
        Sited{"a place with a zone given keeps that zone", Place("Paris, US", true), 33.66094, -95.55551, nullptr,
              nullptr, true},
        Sited{"degrees: the zone of the nearest place, said", Degrees(59.91, 10.75), 59.91, 10.75, "Europe/Oslo",
              "zone Europe/Oslo, of the nearest place, Oslo, Norway (0.4 km away)", true},
        Sited{"degrees with a zone need no place", Degrees(-33.9, 18.4, true), -33.9, 18.4, nullptr, nullptr, false},
        Sited{"classic site without a zone: UT+2, said", Classic(true, false), 44.4139, BucharestLongitude, nullptr,
              "no zone given: UT+2", false},
        Sited{"a zone without a site: Bucharest, said", Classic(false, true), 44.4139, BucharestLongitude, nullptr,
              "no site given: Bucharest, 44.4139N 26.0963E", false},
        Sited{"both classic: nothing to say", Classic(true, true), 44.4139, BucharestLongitude, nullptr, nullptr, false},
        Sited{"neither: the classic defaults, silently", Classic(false, false), 44.4139, BucharestLongitude, nullptr,
              nullptr, false}));

TEST(ResolvingSites, RefusesMixedFamiliesHalfASiteAndAnUnknownPlaceInOneLine)
{
    const Gazetteer places = Places();
    const auto source = [&]() -> const Gazetteer& { return places; };
    SiteOptions mixed = Place("Paris");
    mixed.lat = 1;
    SiteOptions classicPlace = Place("Paris");
    classicPlace.longitude = true;
    SiteOptions degreesClassic = Degrees(1, 2);
    degreesClassic.latitude = true;
    SiteOptions half;
    half.lat = 1;
    SiteOptions halfLon;
    halfLon.lon = 1;
    SiteOptions noZone = Place("Nowhere");
    const struct {
        SiteOptions given;
        const char* message;
    } cases[] = {
        {mixed, "--place: not with --lat/--lon or --latitude/--longitude"},
        {classicPlace, "--place: not with --lat/--lon or --latitude/--longitude"},
        {degreesClassic, "--lat/--lon: not with --latitude/--longitude"},
        {half, "--lat: goes with --lon"},
        {halfLon, "--lon: goes with --lat"},
        {Place("Bucharset"), "--place: no place named 'Bucharset'; did you mean 'Bucharest, RO'?"},
        {Place("Pars"), "--place: no place named 'Pars'; did you mean 'Paris, FR' or 'Paris, US'?"},
        {Place("Qqqqqq"), "--place: no place named 'Qqqqqq' (--find-place TEXT searches the names)"},
        {noZone, "the zone Atlantis/Nowhere of Nowhere is not in the system's tz database"},
    };
    for (const auto& c : cases) {
        Request r;
        try {
            ResolveSite(c.given, r, source);
            ADD_FAILURE() << c.message << ": taken";
        } catch (const BadOption& bad) {
            // The expected text need only begin the message, so a row may leave out its tail.
            EXPECT_EQ(bad.message.rfind(c.message, 0), 0u) << bad.message;
            EXPECT_EQ(bad.message.find('\n'), std::string::npos) << bad.message;
            // These options are well formed and only clash or name something unknown, so the
            // refusal does not ask for the usage hint.
            EXPECT_FALSE(bad.usage) << bad.message;
        }
    }
}

TEST(ListingPlaces, ColumnsOfTheMatchesOrTheCloseNames)
{
    const Gazetteer places = Places();
    const PlaceListing paris = ListPlaces(places, "paris");
    EXPECT_EQ(paris.status, 0);
    EXPECT_EQ(paris.message, "");
    // Widths count characters, not bytes: "Île-de-France Region" is 20 characters but 21 bytes in
    // UTF-8, and the next column still starts 22 after it. The sign of a coordinate becomes its
    // letter, -95.55551 giving 95.5555W.
    EXPECT_EQ(paris.text,
              "name   state                 country                   latitude  longitude  zone             population\n"
              "Paris  Île-de-France Region  France                    48.8534N    2.3488E  Europe/Paris        2138551\n"
              "Paris  Texas                 United States of America  33.6609N   95.5555W  America/Chicago       24782\n");
    const PlaceListing none = ListPlaces(places, "Osloo");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.message, "--find-place: no place matches 'Osloo'; close names: Oslo, NO");
}

// The options as typed, checked, with the places above.
Request Checked(const std::vector<std::string>& args)
{
    const Gazetteer places = Places();
    return CheckOptions(ParseOptions(args), [&]() -> const Gazetteer& { return places; });
}

// Folds the outcome into one string: the message, a mark when the usage hint is asked for, or
// "taken" when nothing was thrown. One comparison then covers both message and flag.
std::string Refusal(const std::vector<std::string>& args)
{
    try {
        Checked(args);
    } catch (const BadOption& bad) {
        return bad.message + (bad.usage ? " [+help]" : "");
    }
    return "taken";
}

const std::vector<std::string> Mars = {"--planet", "mars", "--event", "rise", "--start", "2027-01-01"};

// The extra arguments go last, so a second --start among them replaces the one in Mars.
std::vector<std::string> MarsWith(std::vector<std::string> more)
{
    std::vector<std::string> args = Mars;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Even an unambiguous prefix such as --lati is refused with a suggestion, not completed.
TEST(CommandLine, TakesOptionNamesWholeAndSaysWhatWasMeant)
{
    const struct {
        std::vector<std::string> more;
        const char* refusal;
    } cases[] = {
        {{"--latit", "10"}, "unknown option '--latit' (did you mean --latitude?) [+help]"},
        {{"--lati", "10"}, "unknown option '--lati' (did you mean --latitude?) [+help]"},
        {{"--lattitude", "10"}, "unknown option '--lattitude' (did you mean --latitude?) [+help]"},
        {{"--la", "10"}, "unknown option '--la' (did you mean --lat?) [+help]"},
        {{"--palnet", "venus"}, "unknown option '--palnet' (did you mean --planet?) [+help]"},
        {{"--frobnicate"}, "unknown option '--frobnicate' [+help]"},
        {{"-p", "3"}, "unknown option '-p' (the options are long ones: --planet, --event, ...) [+help]"},
        {{"--quiet=yes"}, "--quiet: takes no value [+help]"},
        {{"--days"}, "--days: missing its value [+help]"},
        {{"stray"}, "unexpected argument 'stray' [+help]"},
        {{"--", "stray"}, "unexpected argument 'stray' [+help]"},
        {{"--days", "3", "--end", "2027-01-05"}, "--end: not with --days (the span is one or the other)"},
        {{"--end", "2026-12-31"}, "--end: before the start date"},
        {{"--end", "2027-02-30"}, "--end: expected an existing date YYYY-MM-DD, got '2027-02-30' [+help]"},
        {{"--place", " "}, "--place: expected a place's name (Cluj-Napoca, \"Paris, FR\") [+help]"},
        {{"--format", "csv", "--start", "0900-01-01"},
         "the default method of tables and charts: the accurate method covers the years 1000 to 3000 (the span of "
         "its planetary theory); choose dates within them, or give --method classic"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(MarsWith(c.more)), c.refusal);
    // --lat is its own option now, not the classic --latitude by its prefix.
    const Request lat = Checked(MarsWith({"--lat", "10", "--lon", "20", "--zone", "1"}));
    EXPECT_EQ(static_cast<double>(lat.site.latitude), 10.0);
    EXPECT_EQ(static_cast<double>(lat.site.longitude), 20.0);
    // A value may start with a dash, given after the option or after '='.
    EXPECT_EQ(Checked(MarsWith({"--zone", "-5"})).site.timeZone, -5);
    EXPECT_EQ(Checked(MarsWith({"--zone=-5"})).site.timeZone, -5);
}

// With no method named, the format or a chart decides; a named method wins over both.
TEST(CommandLine, TablesAndChartsAreAccurateByDefaultTheClassicFormatClassic)
{
    const struct {
        std::vector<std::string> more;
        MethodKind method;
    } cases[] = {
        {{}, MethodKind::Classic},
        {{"--format", "classic"}, MethodKind::Classic},
        {{"--format", "table"}, MethodKind::Accurate},
        {{"--format", "csv"}, MethodKind::Accurate},
        {{"--format", "json"}, MethodKind::Accurate},
        {{"--chart", "c.svg"}, MethodKind::Accurate},
        {{"--format", "csv", "--method", "classic"}, MethodKind::Classic},
        {{"--method", "accurate"}, MethodKind::Accurate},
        // Outside the accurate method's years with the classic method named.
        {{"--format", "csv", "--method", "classic", "--start", "0900-01-01"}, MethodKind::Classic},
    };
    for (const auto& c : cases) {
        const Request r = Checked(MarsWith(c.more));
        // The first row has no extra arguments, so the label must not index it.
        EXPECT_EQ(r.method, c.method) << (c.more.empty() ? "" : c.more[0] + " " + c.more[1]);
    }
}

// Both ends count, so equal dates make 1 day. In October 1582 the 4th is followed by the 15th: the
// 1st to the 4th and the 15th to the 20th make 4 + 6 = 10.
TEST(CommandLine, EndIsTheLastDateInclusive)
{
    const struct {
        std::vector<std::string> more;
        long days;
    } cases[] = {
        {{"--end", "2027-01-01"}, 1},
        {{"--end", "2027-12-31"}, 365},
        {{"--start", "1582-10-01", "--end", "1582-10-20"}, 10},  // across the calendar reform: ten days skipped
        {{"--chart", "c.svg", "--end", "2027-01-31"}, 31},        // not the rest of the year
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--planet", "mars", "--event", "rise", "--start", "2027-01-01",
                                         "--method", "classic"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(Checked(args).days, c.days) << c.more[1];
    }
}

}  // namespace
}  // namespace pe
