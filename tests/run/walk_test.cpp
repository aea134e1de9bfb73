/*
 * Runs the day-by-day walk from settings to printed lines and checks the text a recording sink
 * receives. The walk tests share one site and vary planet, phenomenon, start date and zone; a
 * callback given the number of lines written so far decides whether the walk goes on. Dates and
 * hours are cut out of the lines at fixed columns, so a changed line layout fails here too. The
 * daily search and the trial-time iteration under the walk are also called directly, the latter
 * with scripted times in place of computed ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"

namespace pe {
namespace {

// Copies each line into its own string, since a string_view does not keep the text it points to
// alive.
class Recorder : public ResultLineSink {
public:
    std::vector<std::string> file, console;
    void WriteFileLine(std::string_view line) override { file.emplace_back(line); }
    void WriteConsoleLine(std::string_view line) override { console.emplace_back(line); }
};

// Longitude is in hours, east positive: 1.7397541 * 15 is about 26.096 degrees. The zone is in
// whole hours east of UT.
RunSettings Bucharest(PlanetIndex planet, EventKind kind, Int16 year, Int16 month, Int16 day, Int16 zone = 2)
{
    RunSettings s;
    s.startYear = year;
    s.startMonth = month;
    s.startDay = day;
    s.site.latitude = 44.4139L;
    s.site.longitude = 1.7397541L;
    s.site.timeZone = zone;
    s.planet = planet;
    s.eventKind = kind;
    return s;
}

// The "dd.mm.yyyy" field of transit lines written by a walk of `lines` lines.
std::vector<std::string> WalkDates(const RunSettings& s, long lines)
{
    Recorder out;
    Walk(s, out, [&](long written) { return written < lines; });
    std::vector<std::string> dates;
    // A transit line has 28 characters before its date: a 7-wide planet name, a space, the 19 of
    // "trecere la meridian" and a space. Cutting at " :" instead of after 10 characters leaves
    // room for the five-digit years.
    for (const std::string& line : out.file) dates.push_back(line.substr(28, line.find(" :") - 28));
    return dates;
}

TEST(SearchDailyEvent, JupiterTransitOverBucharestOnNewYear2000)
{
    ElementArrays elements;
    const RunSettings s = Bucharest(4, MeridianTransit, 2000, 1, 1);
    const DailyEvents found = SearchDailyEvent(CivilDate{1, 1, 2000}, s, elements);
    ASSERT_EQ(found.count, 1);
    // The search gives UT in decimal hours; 5e-4 h is 1.8 s.
    EXPECT_NEAR(static_cast<double>(found.time[0]), 17.1465, 5e-4);
    // The chain evaluated Jupiter at the event: the slot holds its elements.
    EXPECT_NEAR(static_cast<double>(elements.SemiMajorAxis[4]), 5.2026, 1e-4);

    Recorder out;
    Walk(s, out, [](long written) { return written < 1; });
    ASSERT_EQ(out.file.size(), 1u);
    // 17.1465 h UT plus the zone's 2 h is 19.1465 h, that is 19 h 8.79 min, printed as the rounded
    // minute 9.
    EXPECT_EQ(out.file[0], "Jupiter trecere la meridian  1. 1.2000 :   19  9");
    EXPECT_EQ(out.console, out.file);
}

TEST(Walk, DatesFollowTheCalendarOfTheJulianDay)
{
    // The line count tells whether a 29 February was walked, as only the first and last dates are
    // compared: 28 February to 1 March takes 3 lines in a leap year and 2 in a common one. In 1582
    // the 4th and the 15th of October are neighbours, so 2 lines span the gap.
    const struct {
        const char* name;
        Int16 year, month, day;
        long lines;
        std::vector<std::string> dates;  // the first and last written dates
    } cases[] = {
        {"start on the 1st", 2000, 3, 1, 2, {" 1. 3.2000", " 2. 3.2000"}},
        {"year end", 1999, 12, 31, 2, {"31.12.1999", " 1. 1.2000"}},
        {"leap 1996", 1996, 2, 28, 3, {"28. 2.1996", " 1. 3.1996"}},
        {"leap 2000", 2000, 2, 28, 3, {"28. 2.2000", " 1. 3.2000"}},
        {"common 1995", 1995, 2, 28, 2, {"28. 2.1995", " 1. 3.1995"}},
        {"no 29 February 1900", 1900, 2, 28, 2, {"28. 2.1900", " 1. 3.1900"}},
        {"no 29 February 2100", 2100, 2, 28, 2, {"28. 2.2100", " 1. 3.2100"}},
        {"Julian leap 1500", 1500, 2, 28, 3, {"28. 2.1500", " 1. 3.1500"}},
        {"the reform", 1582, 10, 4, 2, {" 4.10.1582", "15.10.1582"}},
        {"start after the reform", 1582, 10, 15, 2, {"15.10.1582", "16.10.1582"}},
    };
    for (const auto& c : cases) {
        const auto dates = WalkDates(Bucharest(4, MeridianTransit, c.year, c.month, c.day), c.lines);
        // Has to stop the test on a mismatch, because front and back on an empty vector are
        // undefined.
        ASSERT_EQ(dates.size(), static_cast<std::size_t>(c.lines)) << c.name;
        EXPECT_EQ(dates.front(), c.dates.front()) << c.name;
        EXPECT_EQ(dates.back(), c.dates.back()) << c.name;
    }
}

TEST(Walk, EndsAfterTheLastDayOfYear32767WithItsLineInEveryZone)
{
    // Zones of 0 and below hold a line back for the next walk date, which
    // does not come: the line is written when the calendar runs out.
    for (Int16 zone : {Int16{-12}, Int16{-1}, Int16{0}, Int16{1}, Int16{14}}) {
        SCOPED_TRACE(testing::Message() << "zone " << zone);
        // 1000 lines is far more than the two days left, so the callback never ends this walk; the
        // end of the calendar does.
        const auto dates = WalkDates(Bucharest(7, MeridianTransit, 32767, 12, 30, zone), 1000);
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into two macro arguments.
        EXPECT_EQ(dates, (std::vector<std::string>{"30.12.32767", "31.12.32767"}));
        // Ended by keepGoing instead, the walk writes no held line.
        EXPECT_EQ(WalkDates(Bucharest(7, MeridianTransit, 32767, 12, 30, zone), 1),
                  std::vector<std::string>{"30.12.32767"});
    }
}

TEST(Walk, OneLinePerDateAndNoNegativeTimesInAnyZone)
{
    // A year of every phenomenon of a fast and a slow planet, in zones that
    // push events across local midnight in both directions.
    for (Int16 zone : {Int16{-12}, Int16{-5}, Int16{0}, Int16{2}, Int16{14}}) {
        for (PlanetIndex planet : {PlanetIndex{1}, PlanetIndex{6}}) {
            for (EventKind kind : {Rising, Setting, MeridianTransit}) {
                Recorder out;
                Walk(Bucharest(planet, kind, 2024, 1, 1, zone), out,
                     [](long written) { return written < 366; });
                // 2024 is a leap year. With 366 lines, a first date of 1 January and a last of 31
                // December, a skipped date would have to be made up for by a doubled one.
                ASSERT_EQ(out.file.size(), 366u);
                // The same offset as the 28 in WalkDates, but worked out from the word, since
                // rising and setting are tested here as well.
                const std::size_t dateAt = 7 + 1 + PhenomenonWord(kind).size() + 1;
                for (std::size_t i = 0; i < out.file.size(); ++i) {
                    const std::string& line = out.file[i];
                    EXPECT_EQ(line.find('-'), std::string::npos) << line;
                    // a pair line's times are in order and at least twelve hours apart
                    if (line.find(';') != std::string::npos) {
                        // Counted from the date: 10 characters of date, " :" and three blanks put
                        // the first hour at 15, and the second time's hour follows 8 further on.
                        // stoi skips the blank that pads a one-digit hour.
                        const int h1 = std::stoi(line.substr(dateAt + 15, 2));
                        const int h2 = std::stoi(line.substr(dateAt + 23, 2));
                        EXPECT_GE(h2 - h1, 11) << line;
                    }
                }
                EXPECT_EQ(out.file.front().substr(dateAt, 10), " 1. 1.2024");
                EXPECT_EQ(out.file.back().substr(dateAt, 10), "31.12.2024");
            }
        }
    }
}

}  // namespace
}  // namespace pe

namespace pe {
namespace {

// Scripted results stand in for the search, so that the number of passes, the trial time handed to
// each pass and the final time can be checked exactly.
TEST(IterateTrialTime, EndsOnADifferenceBelowThirtySecondsOrAfterNinePasses)
{
    // The Real48 values nearest the limit from below and from above (their
    // spacing in [2^-7, 2^-6) is 2^-46).
    const long double ulp = std::ldexp(1.0L, -46);
    // Rounding the limit to Real48 may land on either side of it. Whichever side that is, the
    // rounded value serves as one neighbour and the value one spacing away as the other; the two
    // asserts confirm that they enclose the limit.
    const Real48 nearest = ConvergenceLimit;
    const Real48 below = nearest < ConvergenceLimit ? nearest : Real48(nearest - ulp);
    const Real48 above = nearest > ConvergenceLimit ? nearest : Real48(nearest + ulp);
    ASSERT_LT(static_cast<long double>(below), ConvergenceLimit);
    ASSERT_GT(static_cast<long double>(above), ConvergenceLimit);

    // The first pass is measured against 0h: 17.1448 is far from 0 and goes on, then 17.1465
    // differs by 0.0017 h, about 6 s, and ends it. The last case moves a whole hour each time and
    // has 11 times for 9 passes, so one pass too many is reported as a wrong count and does not
    // read past the vector.
    const struct {
        const char* name;
        std::vector<long double> times;  // what successive passes find
        int passes;
        long double last;
    } cases[] = {
        {"a first time within 30 s of 0h ends at once", {below}, 1, below},
        {"a first time at the limit goes on", {above, above}, 2, above},
        {"converges on the second pass", {17.1448L, 17.1465L}, 2, 17.1465L},
        {"a step just below the limit ends", {5.0L, 5.0L + below}, 2, 5.0L + below},
        {"never converging ends with the ninth time", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 9, 9},
    };
    for (const auto& c : cases) {
        std::size_t calls = 0;
        // 99 is no time of day, so a first pass that used the caller's value instead of 0h would
        // show up in seen.
        Real48 trial = 99.0L;
        std::vector<long double> seen;
        const int passes = IterateTrialTime(trial, [&](Real48 t) {
            seen.push_back(t);
            return Real48(c.times[calls++]);
        });
        EXPECT_EQ(passes, c.passes) << c.name;
        // The trial variable also carries the result out: it holds the time found by the last
        // pass.
        EXPECT_EQ(trial, Real48(c.last)) << c.name;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), 0.0L) << c.name << ": the first pass starts at 0h";
        // Every later pass must be given what the pass before it returned. The expected value goes
        // through Real48 first, because a time such as 17.1448 changes slightly when rounded to
        // that type.
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], static_cast<long double>(Real48(c.times[i - 1]))) << c.name;
    }
}

}  // namespace
}  // namespace pe
