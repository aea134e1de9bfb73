#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "calendar/day_number.hpp"
#include "dating/local_zone.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

// "YYYY-MM-DD HH:MM:SS" (the walk's calendar) as a UT instant.
UtInstant Ut(const char* text)
{
    int y, mo, d, h, mi, s;
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    const DayNumber day = DayNumberOfDate({static_cast<Int16>(d), static_cast<Int16>(mo), static_cast<Int16>(y)});
    return {day, h + mi / 60.0L + s / 3600.0L};
}

std::string Local(LocalInstant local)
{
    const CivilDate date = CivilDateOfDayNumber(local.day);
    const long seconds = static_cast<long>(local.hours * 3600.0L + 0.5L);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", date.year, date.month, date.day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

struct Dated {
    const char* zone;
    const char* ut;
    const char* local;
    int offset;  // seconds
};

// The name ctest lists: the case itself, the same in every build.
void PrintTo(const Dated& c, std::ostream* out) { *out << c.zone << " " << c.ut; }

class TzDating : public ::testing::TestWithParam<Dated> {};

// The offset at the event's own instant, then the one rule of local dates.
TEST_P(TzDating, PutsAnInstantOnItsLocalDateWithTheOffsetAtThatInstant)
{
    const Dated& c = GetParam();
    const auto zone = LoadTzZone(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    const UtInstant ut = Ut(c.ut);
    const int offset = zone->OffsetAt(ut);
    EXPECT_EQ(offset, c.offset) << c.zone << " " << c.ut;
    EXPECT_EQ(Local(LocalInstantOf(ut, offset)), c.local) << c.zone << " " << c.ut;
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, TzDating,
    ::testing::Values(
        // The two transitions of a year: nothing lost going forward, the repeated hour with its own offset.
        Dated{"Europe/Bucharest", "2027-03-28 00:59:59", "2027-03-28 02:59:59", 7200},
        Dated{"Europe/Bucharest", "2027-03-28 01:00:00", "2027-03-28 04:00:00", 10800},
        Dated{"Europe/Bucharest", "2027-10-31 00:30:00", "2027-10-31 03:30:00", 10800},
        Dated{"Europe/Bucharest", "2027-10-31 01:30:00", "2027-10-31 03:30:00", 7200},
        Dated{"America/New_York", "2027-03-14 06:59:00", "2027-03-14 01:59:00", -18000},
        Dated{"America/New_York", "2027-03-14 07:00:00", "2027-03-14 03:00:00", -14400},
        Dated{"America/New_York", "2027-11-07 05:30:00", "2027-11-07 01:30:00", -14400},
        Dated{"America/New_York", "2027-11-07 06:30:00", "2027-11-07 01:30:00", -18000},
        // A 30-minute shift of daylight saving.
        Dated{"Australia/Lord_Howe", "2027-04-03 14:59:59", "2027-04-04 01:59:59", 39600},
        Dated{"Australia/Lord_Howe", "2027-04-03 15:00:00", "2027-04-04 01:30:00", 37800},
        Dated{"Australia/Lord_Howe", "2027-10-02 15:29:59", "2027-10-03 01:59:59", 37800},
        Dated{"Australia/Lord_Howe", "2027-10-02 15:30:00", "2027-10-03 02:30:00", 39600},
        // +5:45, and the change from +5:30 to it.
        Dated{"Asia/Kathmandu", "1985-12-31 18:29:59", "1985-12-31 23:59:59", 19800},
        Dated{"Asia/Kathmandu", "1985-12-31 18:30:00", "1986-01-01 00:15:00", 20700},
        // A two-hour daylight saving from UT.
        Dated{"Antarctica/Troll", "2027-03-28 00:59:59", "2027-03-28 00:59:59", 0},
        Dated{"Antarctica/Troll", "2027-03-28 01:00:00", "2027-03-28 03:00:00", 7200},
        // +14 and -11; zones that moved across the date line and skipped a date.
        Dated{"Pacific/Kiritimati", "2027-06-01 10:00:00", "2027-06-02 00:00:00", 50400},
        Dated{"Pacific/Kiritimati", "1994-12-31 09:59:59", "1994-12-30 23:59:59", -36000},
        Dated{"Pacific/Kiritimati", "1994-12-31 10:00:00", "1995-01-01 00:00:00", 50400},
        Dated{"Pacific/Pago_Pago", "2027-06-01 10:59:00", "2027-05-31 23:59:00", -39600},
        Dated{"Pacific/Apia", "2011-12-30 09:59:59", "2011-12-29 23:59:59", -36000},
        Dated{"Pacific/Apia", "2011-12-30 10:00:00", "2011-12-31 00:00:00", 50400},
        // Clocks going back at 24:00: the repeated hour belongs to the date before.
        Dated{"America/Santiago", "2027-04-04 02:59:59", "2027-04-03 23:59:59", -10800},
        Dated{"America/Santiago", "2027-04-04 03:00:00", "2027-04-03 23:00:00", -14400},
        // Local mean time before standard time, and daylight saving long after the zone file's last
        // transition (from its footer rule).
        Dated{"Europe/Bucharest", "1880-06-01 12:00:00", "1880-06-01 13:44:24", 6264},
        Dated{"Europe/Bucharest", "2100-07-01 12:00:00", "2100-07-01 15:00:00", 10800},
        Dated{"Europe/Bucharest", "2100-12-01 12:00:00", "2100-12-01 14:00:00", 7200},
        Dated{"Europe/Bucharest", "30000-07-01 12:00:00", "30000-07-01 15:00:00", 10800},
        Dated{"America/New_York", "30000-01-15 12:00:00", "30000-01-15 07:00:00", -18000}));

// The rule itself, as the classic bookkeeping applies it: UT hours past 24 (a
// second occurrence), an event at exactly 24.0 legal, negative legal hours.
TEST(LocalInstantOf, TheClassicCasesOfTheRule)
{
    struct Case {
        UtInstant ut;
        int offset;
        DayNumber day;
        long double hours;
    } cases[] = {
        {{100, 24.03L}, 0, 101, 24.03L - 24.0L},
        {{100, 22.0L}, 7200, 101, 0.0L},
        {{100, 21.99L}, 7200, 100, 23.99L},
        {{100, 4.5L}, -5 * 3600, 99, 23.5L},
        {{100, 9.5L}, 14 * 3600, 100, 23.5L},
        {{100, 10.0L}, 14 * 3600, 101, 0.0L},
        {{100, 0.25L}, -12 * 3600, 99, 12.25L},
        {{100, 18.25L}, 5 * 3600 + 45 * 60, 101, 0.0L},
    };
    for (const Case& c : cases) {
        const LocalInstant local = LocalInstantOf(c.ut, c.offset);
        EXPECT_EQ(local.day, c.day) << static_cast<double>(c.ut.hours) << " " << c.offset;
        EXPECT_NEAR(static_cast<double>(local.hours), static_cast<double>(c.hours), 1e-12);
    }
    // With a whole-hour offset the local hours are the classic sum, bit for bit.
    const Real48 t = 21.123456789L;
    EXPECT_EQ(LocalInstantOf({7, t}, 2 * 3600).hours, static_cast<long double>(t) + 2);
}

struct Span {
    const char* zone;
    const char* date;     // the local date
    const char* starts;   // UT of its 00:00
    double hours;         // its length
    const char* last = nullptr;  // UT of its last 00:00, when the clock reads 00:00 twice
};

void PrintTo(const Span& c, std::ostream* out) { *out << c.zone << " " << c.date; }

class LocalDates : public ::testing::TestWithParam<Span> {};

TEST_P(LocalDates, SpanFromTheirMidnightToTheNext)
{
    const Span& c = GetParam();
    const std::unique_ptr<LocalZone> zone =
        std::string(c.zone).rfind("UT", 0) == 0 ? std::make_unique<FixedZone>(std::stoi(c.zone + 2) * 3600)
                                                 : LoadTzZone(c.zone);
    ASSERT_TRUE(zone);
    const std::string date = std::string(c.date) + " 00:00:00";
    const DayNumber day = Ut(date.c_str()).day;
    const UtInstant from = zone->MidnightOf(day), to = zone->MidnightOf(day + 1);
    const UtInstant expected = Ut(c.starts);
    EXPECT_EQ(from.day, expected.day) << c.zone << " " << c.date;
    EXPECT_NEAR(static_cast<double>(from.hours), static_cast<double>(expected.hours), 1e-9) << c.zone << " " << c.date;
    EXPECT_NEAR(static_cast<double>(HoursBetween(from, to)), c.hours, 1e-9) << c.zone << " " << c.date;
    const UtInstant last = Ut(c.last ? c.last : c.starts);
    EXPECT_NEAR(static_cast<double>(HoursBetween(zone->LastMidnightOf(day), last)), 0.0, 1e-9) << c.zone << " " << c.date;
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDates,
    ::testing::Values(Span{"UT+2", "2027-03-28", "2027-03-27 22:00:00", 24},
                      Span{"UT-5", "2027-03-28", "2027-03-28 05:00:00", 24},
                      Span{"Europe/Bucharest", "2027-03-28", "2027-03-27 22:00:00", 23},
                      Span{"Europe/Bucharest", "2027-10-31", "2027-10-30 21:00:00", 25},
                      Span{"Australia/Lord_Howe", "2027-04-04", "2027-04-03 13:00:00", 24.5},
                      Span{"Australia/Lord_Howe", "2027-10-03", "2027-10-02 13:30:00", 23.5},
                      // Midnight skipped: the date begins at the jump.
                      Span{"America/Santiago", "2027-09-05", "2027-09-05 04:00:00", 23},
                      // Midnight repeated from 24:00: the date before has 25 hours.
                      Span{"America/Santiago", "2027-04-03", "2027-04-03 03:00:00", 25},
                      // Midnight itself repeated (back from 01:00 to 00:00): the date
                      // begins at the first 00:00 and reads 00:00 again an hour later.
                      Span{"Atlantic/Azores", "2027-10-31", "2027-10-31 00:00:00", 25, "2027-10-31 01:00:00"},
                      // Back from 00:01 to 23:01: the date before is read again after the first 00:00.
                      Span{"America/St_Johns", "1987-10-25", "1987-10-25 02:30:00", 25, "1987-10-25 03:30:00"},
                      // A date the clocks skipped has no moment at all.
                      Span{"Pacific/Apia", "2011-12-29", "2011-12-29 10:00:00", 24},
                      Span{"Pacific/Apia", "2011-12-30", "2011-12-30 10:00:00", 0},
                      Span{"Pacific/Apia", "2011-12-31", "2011-12-30 10:00:00", 24},
                      Span{"Pacific/Kiritimati", "1994-12-31", "1994-12-31 10:00:00", 0}));

// Only the database's own names are read: none through the C library, the
// machine's zone, a path, the placeholder, or a file that is no zone file.
TEST(LoadTzZone, ReadsOnlyTheDatabasesOwnZones)
{
    const test::TempDir temp("tzdir");
    const std::string dir = temp.str();
    mkdir((dir + "/Europe").c_str(), 0700);
    ASSERT_EQ(mkfifo((dir + "/Europe/Fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool read;
        const char* why;  // a word of the reason refused
    } cases[] = {
        {"Europe/Bucharest", true, ""},
        {"UTC", true, ""},
        {"America/Argentina/Buenos_Aires", true, ""},
        {"Etc/GMT+5", true, ""},
        {"Europe/Atlantis", false, "no such zone"},
        {"", false, "not a name"},
        {"libc:Europe/Paris", false, "not a name"},
        {"libc:localtime", false, "not a name"},
        {"file:UTC", false, "not a name"},
        {"/usr/share/zoneinfo/Europe/Paris", false, "not a name"},
        {"../zoneinfo/UTC", false, "not a name"},
        {"Europe//Paris", false, "not a name"},
        {"localtime", false, "machine"},
        {"Factory", false, "placeholder"},
        {"right/Europe/Paris", false, "leap seconds"},
        {"Europe", false, "not a zone file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<bool>(LoadTzZone(c.name)), c.read) << c.name;
        const auto problem = TzNameProblem(c.name);
        EXPECT_EQ(problem.has_value(), !c.read) << c.name;
        if (problem) {
            EXPECT_NE(problem->find(c.why), std::string::npos) << c.name << ": " << *problem;
        }
    }
    // A FIFO found through TZDIR is refused without being opened (an open would wait for ever).
    setenv("TZDIR", dir.c_str(), 1);
    EXPECT_FALSE(LoadTzZone("Europe/Fifo"));
    unsetenv("TZDIR");
    EXPECT_TRUE(LoadTzZone("Europe/Bucharest"));
}

TEST(FixedZone, NamesItsOffset)
{
    EXPECT_EQ(FixedZone(7200).Name(), "UT+02:00");
    EXPECT_EQ(FixedZone(-12 * 3600).Name(), "UT-12:00");
    EXPECT_EQ(FixedZone(0).Name(), "UT+00:00");
    EXPECT_EQ(FixedZone(5 * 3600 + 45 * 60).Name(), "UT+05:45");
    EXPECT_EQ(FixedZone(-(3 * 3600 + 30 * 60)).Name(), "UT-03:30");
}

}  // namespace
}  // namespace pe
