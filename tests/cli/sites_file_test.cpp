/*
 * Checks how a sites file becomes rows and how a faulty one is refused. ParseSitesFile takes a
 * whole text or a stream, plus the name that messages use, and returns rows that carry their line
 * numbers. ResolveSitesWith then takes those rows and checks places and zones, with the lookups
 * passed in by the caller, here stubs in place of a gazetteer. Both report a fault by throwing
 * SitesFileError, whose message is mostly compared word for word, so a change of wording fails
 * here.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>

#include "cli/sites_file.hpp"

namespace pe {
namespace {

// Comments, blank lines, CR LF, a byte-order mark, quotes with commas and
// doubled quotes, UTF-8 names, columns in any order, hemisphere letters,
// rows by place and by coordinates in one file.
TEST(SitesFile, RowsInTheFilesOrder)
{
    const std::string text = "\xEF\xBB\xBF# towns of the almanac\r\n"
                             "\r\n"
                             "lon, lat ,name,elevation,tz,place\r\n"
                             "26.1025,44.4268,Bucureşti,70,Europe/Bucharest,\r\n"
                             "   # a comment between rows\n"
                             "74.0060W,40.7128N,\"New York, \"\"the city\"\"\",,,\n"
                             ",,Cluj,,,\"Cluj-Napoca,RO\"\n"
                             "-70.65,33.45s,Santiago,,,";
    const auto rows = ParseSitesFile(text, "towns.csv");
    // ASSERT and not EXPECT, since the loop below indexes expected[] by the number of rows; a
    // fifth row would read past its end.
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        long line;
        const char *name, *place;
        // False for a row given by place: its latitude must then be absent, and lat and lon are
        // not compared.
        bool coordinates;
        long double lat, lon;
        double elevation;  // -1 for none
        const char* tz;
    } expected[] = {
        {4, "Bucureşti", "", true, 44.4268L, 26.1025L, 70, "Europe/Bucharest"},
        {6, "New York, \"the city\"", "", true, 40.7128L, -74.0060L, -1, ""},
        {7, "Cluj", "Cluj-Napoca,RO", false, 0, 0, -1, ""},
        {8, "Santiago", "", true, -33.45L, -70.65L, -1, ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(rows[i].line, e.line);
        EXPECT_EQ(rows[i].name, e.name);
        EXPECT_EQ(rows[i].place, e.place);
        EXPECT_EQ(rows[i].latitude.has_value(), e.coordinates) << e.name;
        if (e.coordinates) {
            // Hemisphere letters become signs, in capitals or not: 74.0060W is read as -74.0060
            // and 33.45s as -33.45.
            EXPECT_NEAR(*rows[i].latitude, static_cast<double>(e.lat), 1e-12);
            EXPECT_NEAR(*rows[i].longitude, static_cast<double>(e.lon), 1e-12);
        }
        // -1 can stand for an absent elevation because the accepted range starts at 0.
        EXPECT_EQ(rows[i].elevation.value_or(-1), e.elevation);
        EXPECT_EQ(rows[i].tz, e.tz);
    }
}

// Each fault names the file, the line and (where there is one) the column.
TEST(SitesFile, ABadRowIsOneLineNamingFileLineAndColumn)
{
    const std::string head = "name,lat,lon\n";
    struct Case {
        // std::string and not const char*, because one text holds a NUL and is built with its
        // length of 11 bytes; a plain literal would end at the NUL. Positions in the control
        // character messages count characters from 1, not bytes: \xc8\x9b\x7f is a two-byte letter
        // and then U+007F, reported at character 2.
        std::string text, message;
    } cases[] = {
        {head + "A,44,26\nB,91,26\n", "s.csv line 3, column lat: expected degrees from -90 to 90, or 0 to 90 with N or S (44.43N), got '91'"},
        {head + "A,44,-26E\n", "s.csv line 2, column lon: a sign or a hemisphere letter, not both, got '-26E'"},
        {head + "A,44N,26N\n", "s.csv line 2, column lon: N is a latitude's letter; expected E or W, got '26N'"},
        {head + "A,nan,26\n", "s.csv line 2, column lat: expected degrees from -90 to 90, or 0 to 90 with N or S (44.43N), got 'nan'"},
        {head + "A,44,\n", "s.csv line 2, column lon: expected degrees from -180 to 180, or 0 to 180 with E or W (26.1E), got ''"},
        {head + "A,44,26\nA,45,27\n", "s.csv line 3, column name: 'A' is already the name of line 2"},
        {head + ",44,26\n", "s.csv line 2, column name: empty"},
        {head + "A,44,26,9\n", "s.csv line 2: 4 fields where the header has 3"},
        {head + "\"A,44,26\n", "s.csv line 2: a quoted field not closed, or text after its closing quote"},
        {head + "\xC3\x28,44,26\n", "s.csv line 2: not UTF-8 text"},
        {"name,lat,lon,height\nA,1,2,3\n", "s.csv line 1, column height: no such column (name, place, lat, lon, elevation, tz)"},
        {"name,lat\n", "s.csv line 1, column lon: missing: lat and lon go together"},
        {"name,tz\n", "s.csv line 1: the header needs place, or lat and lon"},
        {"place,lat,lon\n", "s.csv line 1: the header has no column name"},
        {"name,lat,lon,lat\n", "s.csv line 1, column lat: given twice"},
        {"name,place,lat,lon\nA,Paris,48,2\n", "s.csv line 2, column place: a place, or lat and lon, not both"},
        {"name,place,lat,lon\nA,,,\n", "s.csv line 2: no site: give place, or lat and lon"},
        {"name,lat,lon,elevation\nA,1,2,9000m\n", "s.csv line 2, column elevation: '9000m' is no elevation (metres from 0 to 9000)"},
        {"# only a comment\n\n", "s.csv: no header (name, and place or lat and lon)"},
        {head, "s.csv line 1: no sites after the header"},
        // Control characters are no text of a name (a NUL would cut a
        // calendar's description, the others go raw into every format).
        {head + std::string("Ab\0c,44,26\n", 11), "s.csv line 2, column name: a control character (U+0000) at character 3"},
        {head + "A\x1b[31m,44,26\n", "s.csv line 2, column name: a control character (U+001B) at character 2"},
        {head + "\xc8\x9b\x7f,44,26\n", "s.csv line 2, column name: a control character (U+007F) at character 2"},
        {head + "\xc2\x85x,44,26\n", "s.csv line 2, column name: a control character (U+0085) at character 1"},
        {"lat,lon,name\n1,2,\"A\tB\"\n", "s.csv line 2, column name: a control character (U+0009) at character 2"},
        {"name,place\nA,Pa\x01ris\n", "s.csv line 2, column place: a control character (U+0001) at character 3"},
        // The bounds of a file read as a stream.
        {head + "A,44," + std::string(5000, '1') + "\n", "s.csv line 2: longer than 4096 bytes (the most a line of a sites file has)"},
    };
    for (const Case& c : cases) {
        try {
            ParseSitesFile(c.text, "s.csv");
            // Reached when nothing was thrown; ADD_FAILURE records it and lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SitesFileError& e) {
            EXPECT_EQ(e.message, c.message) << c.text;
        }
    }
    try {
        // The name - is spelled out as standard input in messages. A header without rows serves to
        // provoke one.
        ParseSitesFile("name,lat,lon\n", "-");
        ADD_FAILURE();
    } catch (const SitesFileError& e) {
        // rfind from position 0 can match at the start alone, so this is a prefix test that leaves
        // the rest of the message open.
        EXPECT_EQ(e.message.rfind("standard input line 1: ", 0), 0u) << e.message;
    }
}


// A sites file is read as a stream and bounded: an endless one (/dev/zero,
// a file of blank lines) ends at the first bound it meets, named.
TEST(SitesFile, AStreamIsReadWithinItsBounds)
{
    // A stream buffer with no end: whenever the reader has used up the block, underflow hands it
    // out again. A reader that waited for the end of the file would not return.
    struct Endless : std::streambuf {
        char fill;
        char block[4096];
        explicit Endless(char c) : fill(c) {}
        int_type underflow() override
        {
            std::fill(block, block + sizeof block, fill);
            // The read pointer goes back to the start of the block. The character returned is the
            // one it points at, still unread, as the contract of underflow asks.
            setg(block, block, block + sizeof block);
            return traits_type::to_int_type(fill);
        }
    };
    for (const auto& [fill, message] :
         {std::pair<char, std::string>{'\0', "z line 1: longer than 4096 bytes (the most a line of a sites file has)"},
          {'\n', "z line 16777217: more than 16777216 bytes (the most a sites file has)"}}) {
        Endless endless(fill);
        std::istream in(&endless);
        try {
            ParseSitesFile(in, "z");
            ADD_FAILURE() << "accepted an endless file";
        } catch (const SitesFileError& e) {
            EXPECT_EQ(e.message, message);
        }
    }
    std::string many = "name,lat,lon\n";
    // The <= gives MaxSitesRows + 1 rows, one too many. The names differ so that the check for a
    // repeated name does not refuse the file first.
    for (int i = 0; i <= MaxSitesRows; ++i) many += "s" + std::to_string(i) + ",1,2\n";
    std::istringstream in(many);
    try {
        ParseSitesFile(in, "m");
        ADD_FAILURE() << "accepted more rows than the bound";
    } catch (const SitesFileError& e) {
        // Row i is on line i + 2, after the header; the first row over the bound has i =
        // MaxSitesRows.
        EXPECT_EQ(e.message, "m line " + std::to_string(MaxSitesRows + 2) + ": more than " +
                                 std::to_string(MaxSitesRows) + " sites (the most a sites file has)");
    }
    std::istringstream fine("name,lat,lon\nA,1,2\n");
    EXPECT_EQ(ParseSitesFile(fine, "f").size(), 1u);
    // The bound itself: a line of 4,096 bytes is read, one of 4,097 is not.
    for (const std::size_t bytes : {MaxSitesLineBytes, MaxSitesLineBytes + 1}) {
        // "A,1," is 4 bytes, so the row is exactly the wanted length, its line end not counted. At
        // 4,096 that leaves 4,092 digits, a number far outside -180 to 180, so even a line within
        // the bound ends in an error, but one about column lon.
        const std::string row = "A,1," + std::string(bytes - 4, '2');
        std::istringstream edge("name,lat,lon\n" + row + "\n");
        try {
            ParseSitesFile(edge, "e");
            EXPECT_EQ(bytes, MaxSitesLineBytes) << "a line over the bound was read";
        } catch (const SitesFileError& e) {
            // Within the bound, the row is read and its longitude refused.
            if (bytes == MaxSitesLineBytes) EXPECT_NE(e.message.find("e line 2, column lon"), std::string::npos) << e.message;
            else EXPECT_EQ(e.message, "e line 2: longer than 4096 bytes (the most a line of a sites file has)");
        }
    }
}

// The lookups stop at the first bad row: of 20,000 unknown places, the
// first is reported and the rest are not looked up.
TEST(SitesFile, TheLookupsStopAtTheFirstBadRow)
{
    std::string text = "name,place,tz\nGood,Bucharest,\n";
    for (int i = 0; i < 20000; ++i) text += "T" + std::to_string(i) + ",Nowhere" + std::to_string(i) + ",\n";
    const std::vector<SiteRow> rows = ParseSitesFile(text, "t.csv");
    // Atomic because with 8 jobs the lookup may be called from several threads at once.
    std::atomic<long> asked{0};
    SiteLookups lookups;
    lookups.place = [&asked](const std::string& name) {
        ++asked;
        PlaceLookup found;
        // For another name the result goes back with no place set, which is how this lookup says
        // not found.
        if (name == "Bucharest") found.place = Place{"Bucharest", "", "Romania", "RO", "Europe/Bucharest", 44.43, 26.1, 1};
        return found;
    };
    lookups.nearest = [](double, double) { return std::optional<NearPlace>(); };
    // One job and eight must give the same answer: the bad row earliest in the file, even if
    // another job meets a later one first.
    for (int jobs : {1, 8}) {
        asked = 0;
        try {
            ResolveSitesWith(rows, "t.csv", lookups, false, jobs);
            ADD_FAILURE();
        } catch (const SitesFileError& e) {
            EXPECT_EQ(e.message, "t.csv line 3, column place: no place 'Nowhere0' in the gazetteer");
        }
        // A limit and not an exact count: in file order two calls are enough (Bucharest,
        // Nowhere0), but other jobs may have begun later rows before the stop.
        EXPECT_LT(asked.load(), 100) << jobs << " jobs";
    }
}

// A zone of the tz column is refused in the words of --tz.
TEST(SitesFile, ATzColumnIsRefusedForItsTrueReason)
{
    // The rows below give coordinates and no place, so lookups that find nothing are not what gets
    // them refused.
    const SiteLookups none{[](const std::string&) { return PlaceLookup(); },
                           [](double, double) { return std::optional<NearPlace>(); }};
    struct Case {
        const char *tz, *message;
    } cases[] = {
        {"right/UTC", "z line 2, column tz: 'right/UTC': a clock that counts leap seconds; use the zone without right/"},
        {"../etc/passwd", "z line 2, column tz: '../etc/passwd': not a name of the tz database (a name like Europe/Paris)"},
        {"Europe/Nowhere", "z line 2, column tz: no zone 'Europe/Nowhere' in the tz database"},
    };
    for (const Case& c : cases) {
        // Parsing stands outside the try: the tz value is taken as plain text here and refused in
        // ResolveSitesWith, so a throw from the parser would fail the test.
        const auto rows = ParseSitesFile(std::string("name,lat,lon,tz\nA,1,2,") + c.tz + "\n", "z");
        try {
            ResolveSitesWith(rows, "z", none, false, 1);
            ADD_FAILURE() << c.tz;
        } catch (const SitesFileError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

}  // namespace
}  // namespace pe
