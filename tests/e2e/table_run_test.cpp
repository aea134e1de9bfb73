// Table runs of the real binary: named zones against fixed ones, round trips
// through the tz database at transitions, all columns against the separate
// classic runs, the classic format with a zone name, options and the output file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calendar/day_number.hpp"
#include "child_process.hpp"
#include "dating/local_zone.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

using test::TempDir;
using test::ReadFile;

namespace fs = std::filesystem;

// status is the child's exit code, or -1 when it ended by a signal. RunProgram's child itself
// exits with 127 when it can't enter the directory, redirect or start the program, so a test for
// status 0 also catches a binary that never ran.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with args (fork and exec, no shell) in directory dir, or
// in a directory of its own, removed after.
Result RunProgram(const std::vector<std::string>& args, const fs::path& where = {})
{
    std::optional<TempDir> ownDir;
    if (where.empty()) ownDir.emplace("table");
    const fs::path own = ownDir ? ownDir->path() : fs::path();
    const fs::path dir = where.empty() ? own : where;
    const fs::path out = own.empty() ? dir / ".stdout" : own / ".stdout";
    const fs::path err = own.empty() ? dir / ".stderr" : own / ".stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(PE_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PE_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
}

// ParseCsv fills the members by position, so their order must stay that of the header line. The
// values stay text, which lets an empty field be told from a zero.
struct CsvRow {
    std::string date, body, event, local, offset, ut, state;
};

// The checks are EXPECT and not ASSERT because ASSERT returns without a value and can't be used in
// a function that returns rows. On empty text the header check fails and no rows come back.
std::vector<CsvRow> ParseCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "date,body,event,local_time,utc_offset,ut,state");
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t begin = 0;
        // Splits at each comma and keeps empty fields: "a,,b" gives "a", "" and "b", and a comma
        // at the end gives an empty last field. Quotes have no meaning here.
        for (;;) {
            const std::size_t comma = line.find(',', begin);
            // For the last field comma is npos, so the length asked for exceeds what is left and
            // substr stops at the end of the line.
            f.push_back(line.substr(begin, comma - begin));
            if (comma == std::string::npos) break;
            begin = comma + 1;
        }
        EXPECT_EQ(f.size(), 7u) << line;
        // A line with another number of fields has been reported above and is left out, so the
        // indices stay in range.
        if (f.size() == 7) rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return rows;
}

// Seconds of "YYYY-MM-DD" + "HH:MM:SS" from day number 0 (the walk's calendar).
long long Seconds(const std::string& date, const std::string& time)
{
    // No offset is applied, so the same function serves local times and UT, and the difference of
    // two results is the offset between them. Local 02:30:00 against UT 00:30:00 on the same date
    // gives 7200.
    int y, mo, d, h, mi, s;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d);
    std::sscanf(time.c_str(), "%d:%d:%d", &h, &mi, &s);
    const DayNumber day =
        DayNumberOfDate({static_cast<Int16>(d), static_cast<Int16>(mo), static_cast<Int16>(y)});
    // The LL factors make the sum 64 bits wide: a modern day number of some 2.4 million times
    // 86400 doesn't fit 32 bits.
    return day * 86400LL + h * 3600LL + mi * 60LL + s;
}

// Takes a sign character, hours, minutes and perhaps seconds: "+05:45" gives 5 * 3600 + 45 * 60 =
// 20700. Parts that are absent stay 0.
int OffsetSeconds(const std::string& text)
{
    int h = 0, m = 0, s = 0;
    std::sscanf(text.c_str() + 1, "%d:%d:%d", &h, &m, &s);
    // The sign is read from the character and not from the hours, since an offset such as "-00:30"
    // would lose its minus in an hour of 0.
    return (text[0] == '-' ? -1 : 1) * (h * 3600 + m * 60 + s);
}

// The planets and the Sun with all phenomena, which comes to 30 columns for a date in the accurate
// method: 7 planets by 3, and 9 of the Sun.
const std::vector<std::string> AllColumns = {"--planet", "all,sun", "--event", "all", "--format", "csv"};

// A summer span in Bucharest is the run in zone 3, a winter span the run in zone 2, byte for byte.
TEST(TzRuns, BucharestInSummerAndWinterIsZone3AndZone2)
{
    // No span of 120 days crosses a clock change: the first ends on July 29, the second on
    // February 28, the third on September 28. A span over a change would mix both offsets and
    // could match neither fixed zone. The year 2100 needs the zone's summer rule to hold far
    // ahead.
    const struct {
        const char* start;
        const char* zone;
    } cases[] = {{"2027-04-01", "3"}, {"2027-11-01", "2"}, {"2100-06-01", "3"}};
    for (const auto& c : cases) {
        const auto span = With(AllColumns, {"--start", c.start, "--days", "120"});
        const Result tz = RunProgram(With(span, {"--tz", "Europe/Bucharest"}));
        const Result fixed = RunProgram(With(span, {"--zone", c.zone}));
        ASSERT_EQ(tz.status, 0) << tz.err;
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        EXPECT_EQ(tz.out, fixed.out) << c.start;
        // Two empty outputs would also be equal. 120 days of 30 columns are 3600 rows or more,
        // well over this size.
        EXPECT_GT(tz.out.size(), 100000u);
    }
}

// The UT instants of a run in a named zone are those of a run in zone 0 over the same dates.
TEST(TzRuns, TheUtInstantsAreThoseOfZone0)
{
    using Key = std::tuple<std::string, std::string, std::string>;
    // Keeps the events from the start of date from up to, but not including, date to. Comparing
    // text is enough: "2027-03-02 00:00:05" sorts after "2027-03-02" because it is longer, and the
    // whole of the day to sorts at or after to. The local date is no part of the key, since it may
    // differ between the zones.
    const auto events = [](const std::string& out, const std::string& from, const std::string& to) {
        std::set<Key> keys;
        for (const CsvRow& r : ParseCsv(out))
            if (r.state == "event" && r.ut >= from && r.ut < to) keys.insert({r.body, r.event, r.ut});
        return keys;
    };
    for (const char* zone : {"Europe/Bucharest", "America/New_York", "Asia/Kathmandu"}) {
        const Result tz = RunProgram(With(AllColumns, {"--start", "2027-03-01", "--days", "300", "--tz", zone}));
        // The run in zone 0 starts two days earlier and ends two days later, on December 27. The
        // comparison window of March 2 to December 24 in UT lies inside both runs: its first
        // instant is 19:00 on March 1 in New York, its last falls early on December 25 in
        // Kathmandu, the last local date.
        const Result utc = RunProgram(With(AllColumns, {"--start", "2027-02-27", "--days", "304", "--zone", "0"}));
        ASSERT_EQ(tz.status, 0) << tz.err;
        const auto a = events(tz.out, "2027-03-02", "2027-12-25");
        EXPECT_EQ(a, events(utc.out, "2027-03-02", "2027-12-25")) << zone;
        // The window has 298 days of up to 30 columns, so this floor keeps two nearly empty sets
        // from passing as equal.
        EXPECT_GT(a.size(), 7000u);
    }
}

// Round trips through the tz database across transitions: every row's local
// time is its UT plus its offset, the offset is the zone's at that instant,
// and every local date appears, in order, for every body and phenomenon.
TEST(TzRuns, RoundTripsAtTheTransitionsOfSevenZones)
{
    // The steps differ on purpose: an hour in Bucharest and New York, half an hour on Lord Howe,
    // two hours at Troll, a single move from +05:30 to +05:45 in Kathmandu, and a jump over the
    // date line for Kiritimati and Apia. Each span must contain its change, or the check on the
    // number of offsets fails.
    const struct {
        const char* zone;
        const char* start;
        int days;
        const char* latitude;
    } cases[] = {
        {"Europe/Bucharest", "2027-03-20", 230, "44.4139"},
        {"America/New_York", "2027-03-07", 250, "40.7"},
        {"Australia/Lord_Howe", "2027-03-28", 200, "-31.55"},
        {"Asia/Kathmandu", "1985-12-20", 30, "27.7"},
        {"Antarctica/Troll", "2027-03-20", 230, "-72.01"},
        {"Pacific/Kiritimati", "1994-12-25", 14, "1.87"},
        {"Pacific/Apia", "2011-09-20", 110, "-13.8"},
    };
    for (const auto& c : cases) {
        const auto zone = LoadTzZone(c.zone);
        // Stops here when the tz database lacks the zone, since zone is dereferenced for each
        // event below.
        ASSERT_TRUE(zone);
        const Result run = RunProgram(With(AllColumns, {"--tz", c.zone, "--start", c.start, "--days",
                                                 std::to_string(c.days), "--latitude", c.latitude}));
        ASSERT_EQ(run.status, 0) << c.zone << run.err;
        const std::vector<CsvRow> rows = ParseCsv(run.out);
        std::set<int> offsets;
        std::map<std::string, std::set<std::pair<std::string, std::string>>> columns;  // date -> columns
        std::string previous;
        for (const CsvRow& r : rows) {
            ASSERT_GE(r.date, previous) << c.zone;  // ISO dates of these years sort as text
            previous = r.date;
            // A set, so a phenomenon that happens twice on one date still counts as one column.
            columns[r.date].insert({r.body, r.event});
            const int offset = OffsetSeconds(r.offset);
            offsets.insert(offset);
            // A row without an event still carries its date and offset but must leave both times
            // empty. It has to be skipped, as substr(11, 8) on an empty string throws.
            if (r.state != "event") {
                EXPECT_TRUE(r.local.empty() && r.ut.empty());
                continue;
            }
            const long long ut = Seconds(r.ut.substr(0, 10), r.ut.substr(11, 8));
            // r.date is the local date, so crossings of midnight are tested too: with an offset of
            // 20700, UT 20:00:00 must appear as 01:45:00 on the next date.
            EXPECT_EQ(Seconds(r.date, r.local), ut + offset) << c.zone << " " << r.date << " " << r.ut;
            // The base is day 0 because Seconds already counts from day number 0.
            const UtInstant instant = UtInstantOfSeconds(0, ut);
            // The sum above would also hold for an offset that is wrong in both places; this
            // compares it with the zone loaded in the test itself.
            EXPECT_EQ(zone->OffsetAt(instant), offset) << c.zone << " " << r.ut;
        }
        EXPECT_GE(offsets.size(), 2u) << c.zone << ": the span crosses a change of offset";
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(c.days)) << c.zone;
        // Three columns of each planet, nine of the Sun (its twilights in the accurate method).
        for (const auto& [date, seen] : columns) EXPECT_EQ(seen.size(), 30u) << c.zone << " " << date;
    }
}

// --planet all --event all gives, column for column, the times of the separate classic runs.
TEST(AllColumns, AreTheSeparateClassicRuns)
{
    const TempDir temp("table");
    const fs::path& dir = temp.path();
    const std::vector<std::string> site = {"--start", "2007-11-01", "--days", "90", "--latitude", "60",
                                           "--longitude", "0.7167", "--zone", "1"};
    const Result all = RunProgram(
        With(site, {"--method", "classic", "--planet", "all", "--event", "all", "--format", "csv", "--precision", "ms"}));
    ASSERT_EQ(all.status, 0) << all.err;
    // (body, event, date) -> minutes of the day, rounded from the milliseconds
    // (seconds already rounded would round some minutes twice).
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<int>> table;
    for (const CsvRow& r : ParseCsv(all.out)) {
        auto& minutes = table[{r.body, r.event, r.date}];
        if (r.state == "event") {
            int h, m, s, ms;
            std::sscanf(r.local.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms);
            minutes.push_back(static_cast<int>(((h * 3600 + m * 60 + s) * 1000LL + ms + 30000) / 60000));
        }
    }
    const char* bodies[] = {"mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"};
    const char* events[] = {"rise", "set", "transit"};
    const char* files[] = {"raspl.dat", "appl.dat", "tmpl.dat"};
    int compared = 0;
    for (int p = 0; p < 7; ++p) {
        for (int e = 0; e < 3; ++e) {
            const Result classic =
                RunProgram(With(site, {"--planet", std::to_string(p + 1), "--event", events[e], "--quiet"}), dir);
            ASSERT_EQ(classic.status, 0) << classic.err;
            std::istringstream lines(ReadFile(dir / files[e]));
            for (std::string line; std::getline(lines, line);) {
                int d, mo, y, h1, m1, h2 = -1, m2 = -1;
                const std::size_t colon = line.find(" : ");
                std::sscanf(line.c_str() + colon - 10, "%d.%d.%d", &d, &mo, &y);
                const int n = std::sscanf(line.c_str() + colon + 3, "%d %d ; %d %d", &h1, &m1, &h2, &m2);
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, mo, d);
                std::vector<int> expected;
                if (h1 != 1000) expected.push_back(h1 * 60 + m1);
                if (n == 4) expected.push_back(h2 * 60 + m2);
                const auto key = std::make_tuple(std::string(bodies[p]), std::string(events[e]), std::string(date));
                EXPECT_EQ(table[key], expected) << bodies[p] << " " << events[e] << " " << date;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 21 * 90);
}

// The classic format with a fixed zone from the tz database is the --zone run, byte for byte.
TEST(ClassicFormat, WithAZoneNameIsTheFixedZoneRunByteForByte)
{
    const struct {
        const char* tz;
        const char* zone;
        const char* planet;
        const char* event;
        const char* start;
    } cases[] = {{"Etc/GMT-2", "2", "marte", "transit", "2007-11-01"},
                 {"UTC", "0", "venus", "rise", "2007-11-01"},
                 {"Etc/GMT+5", "-5", "mercury", "set", "2007-11-01"},
                 {"Etc/GMT-14", "14", "uranus", "transit", "2007-11-01"},
                 // Bucharest's summer time of 2027 runs from March 28 to October 30.
                 {"Europe/Bucharest", "3", "jupiter", "set", "2027-03-29"}};
    for (const auto& c : cases) {
        const TempDir tempA("table"), tempB("table");
        const fs::path &a = tempA.path(), &b = tempB.path();
        const std::vector<std::string> args = {"--planet", c.planet, "--event", c.event, "--start", c.start,
                                               "--days", std::string(c.start) == "2027-03-29" ? "216" : "400"};
        const Result fixed = RunProgram(With(args, {"--zone", c.zone}), a);
        const Result named = RunProgram(With(args, {"--tz", c.tz}), b);
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        ASSERT_EQ(named.status, 0) << named.err;
        EXPECT_EQ(named.out, fixed.out) << c.tz;
        const std::string name = std::string(c.event) == "rise" ? "raspl.dat"
                                 : std::string(c.event) == "set" ? "appl.dat"
                                                                 : "tmpl.dat";
        EXPECT_EQ(ReadFile(b / name), ReadFile(a / name)) << c.tz;
        EXPECT_GT(ReadFile(a / name).size(), 200u * 30);
    }
}

// Without --start the first date is today in the site's zone: Kiritimati (+14)
// and Pago Pago (-11) are 25 hours apart, so their todays always differ.
TEST(Options, TheDefaultStartIsTodayInTheSitesZone)
{
    // A null name means the zone is given by fixedHours; otherwise fixedHours isn't used.
    const struct {
        std::vector<std::string> zone;
        int fixedHours;  // for --zone
        const char* name;
    } cases[] = {{{"--tz", "Pacific/Kiritimati"}, 0, "Pacific/Kiritimati"},
                 {{"--tz", "Pacific/Pago_Pago"}, 0, "Pacific/Pago_Pago"},
                 {{"--zone", "14"}, 14, nullptr},
                 {{"--zone", "-12"}, -12, nullptr}};
    std::set<std::string> dates;
    for (const auto& c : cases) {
        const Result r = RunProgram(With({"--planet", "sun", "--event", "transit", "--format", "csv", "--days", "1"}, c.zone));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<CsvRow> rows = ParseCsv(r.out);
        ASSERT_EQ(rows.size(), 1u);
        const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count();
        // 2440588 is the day number of 1970-01-01, from which the system clock counts its seconds.
        const UtInstant ut = UtInstantOfSeconds(2440588, now);
        const int offset = c.name ? LoadTzZone(c.name)->OffsetAt(ut) : c.fixedHours * 3600;
        const CivilDate today = CivilDateOfDayNumber(LocalInstantOf(ut, offset).day);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", today.year, today.month, today.day);
        EXPECT_EQ(rows[0].date, expected) << c.zone[1];
        dates.insert(rows[0].date);
    }
    // Shows that the cases really tell zones apart. At 10:30 UT on the 5th it is 00:30 on the 6th
    // in Kiritimati and 23:30 on the 4th in Pago Pago.
    EXPECT_GE(dates.size(), 2u);
}

TEST(Options, BadCombinationsExitTwoWithOneLineAndTouchNoFile)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--planet", "mars", "--event", "rise", "--tz", "Europe/Bucharest", "--zone", "2"},
        {"--planet", "mars", "--event", "rise", "--tz", "Europe/Atlantis"},
        {"--planet", "mars,venus", "--event", "rise", "--format", "classic"},
        {"--planet", "all", "--event", "rise", "--format", "classic"},
        {"--planet", "mars", "--event", "all", "--format", "classic"},
        {"--planet", "sun", "--event", "rise", "--format", "classic"},
        {"--planet", "mars", "--event", "dawn", "--format", "csv"},
        {"--planet", "mars", "--event", "rise", "--output", "x.csv", "--format", "classic"},
        {"--planet", "mars", "--event", "rise", "--format", "csv", "--dir", "."},
        {"--planet", "mars", "--event", "rise", "--format", "csv", "--quiet"},
        {"--planet", "mars", "--event", "rise", "--format", "xml"},
        {"--planet", "mars,pluto", "--event", "rise", "--format", "csv"},
        {"--planet", "mars", "--event", "rise,noon", "--format", "csv"},
        {"--planet", "mars", "--event", "rise", "--format", "table", "--layout", "wide"},
        {"--planet", "mars", "--event", "rise", "--layout", "wide"},
        {"--planet", "mars", "--event", "rise", "--format", "csv", "--layout", "tall"},
        {"--planet", "mars", "--event", "rise", "--format", "csv", "--width", "80"},
        {"--planet", "mars", "--event", "rise", "--format", "almanac", "--width", "80"},
        {"--planet", "mars", "--event", "rise", "--format", "table", "--width", "39"},
    };
    for (const auto& args : bad) {
        const TempDir temp("table");
        const fs::path& dir = temp.path();
        const Result r = RunProgram(args, dir);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err.rfind("planet-events: --", 0), 0u) << shown << r.err;
        if (shown.find("pluto") == std::string::npos && shown.find("noon") == std::string::npos &&
            shown.find("xml") == std::string::npos && shown.find("tall") == std::string::npos &&
            shown.find("39") == std::string::npos) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        }
        EXPECT_TRUE(fs::is_empty(dir)) << shown;
    }
}

// Without --format a run the classic lines cannot show, or at a site by name,
// is a table: no Romanian result lines, no result file in the directory, and
// no message about a format that was never typed.
TEST(Options, WithoutFormatWhatTheClassicLinesCannotShowIsATable)
{
    const std::vector<std::vector<std::string>> runs = {
        {"--planet", "mars", "--event", "rise", "--place", "Iasi, RO"},
        {"--planet", "mars,venus", "--event", "rise"},
        {"--planet", "sun", "--event", "rise,set"},
        {"--planet", "mars", "--event", "lower-transit"},
    };
    for (auto args : runs) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        args.insert(args.end(), {"--start", "2027-03-01", "--days", "3"});
        const TempDir temp("table");
        const Result r = RunProgram(args, temp.path());
        EXPECT_EQ(r.status, 0) << shown << r.err;
        EXPECT_NE(r.out.find("\ndate        UTC"), std::string::npos) << shown << r.out;
        EXPECT_EQ(r.err.find("--format"), std::string::npos) << shown << r.err;
        EXPECT_TRUE(fs::is_empty(temp.path())) << shown;
    }
}

// --output: the file is the standard output's text, replaced only at the end,
// with nothing left beside it; a file that cannot be written leaves nothing.
TEST(Output, WritesTheWholeFileOrNothing)
{
    const TempDir temp("table");
    const fs::path& dir = temp.path();
    const std::vector<std::string> args = {"--planet", "all", "--event", "all", "--format", "table",
                                           "--start", "2027-03-20", "--days", "30", "--tz", "Europe/Bucharest"};
    const Result shown = RunProgram(args);
    ASSERT_EQ(shown.status, 0) << shown.err;
    std::ofstream(dir / "t.txt") << "old contents\n";
    const Result written = RunProgram(With(args, {"--output", "t.txt"}), dir);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFile(dir / "t.txt"), shown.out);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);

    const Result failed = RunProgram(With(args, {"--output", (dir / "missing" / "t.txt").string()}), dir);
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.err.find("missing/t.txt"), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A table run ended by a signal leaves neither its output file nor a
// temporary one: the signals a user sends, and those of CPU and timer limits
// and of a failing power supply.
TEST(Output, ATerminatedRunLeavesNoFile)
{
    for (const int sig : {SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR}) {
        SCOPED_TRACE(strsignal(sig));
        const TempDir temp("table");
        const fs::path& dir = temp.path();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl(PE_BINARY, PE_BINARY, "--method", "classic", "--planet", "all", "--event", "all", "--format", "csv",
                  "--days", "3000000", "--start", "2000-01-01", "--output", "all.csv", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until the temporary file exists, so the signal comes during the run.
        for (int i = 0; i < 500 && fs::is_empty(dir); ++i) usleep(10000);
        usleep(100000);
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

}  // namespace
}  // namespace pe::e2e
