#include <gtest/gtest.h>

#include <ostream>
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

// One walk date of a sequence: the UT events its search found.
struct Found {
    std::vector<long double> times;
};

// Runs the bookkeeping over walk dates 1, 2, 3 ... of January 2000 (position 0,
// the day before the start, is 31 December 1999) and renders every line as
// "day: h m [; h m]" with hours and minutes as the result line shows them.
std::vector<std::string> Lines(Int16 zone, const std::vector<Found>& days)
{
    EventBookkeeping book(zone);
    std::vector<std::string> out;
    CivilDate date{31, 12, 1999};
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i > 0) date = CivilDate{static_cast<Int16>(i), 1, 2000};
        DailyEvents events;
        for (long double t : days[i].times) events.time[events.count++] = t;
        if (const auto line = book.AddWalkDate(date, events)) {
            std::string text = std::to_string(line->date.day) + ":";
            const int shown = line->count == 0 ? 1 : line->count;
            for (int k = 0; k < shown; ++k) {
                Int16 h, m;
                SplitHours(line->count == 0 ? Real48(NoHeldEvent) : line->local[k], h, m);
                text += (k ? " ; " : " ") + std::to_string(h) + " " + std::to_string(m);
            }
            out.push_back(text);
        }
    }
    return out;
}

struct Sequence {
    const char* name;
    Int16 zone;
    std::vector<Found> days;        // position 0 first (the unwritten day before the start)
    std::vector<std::string> lines;
};

// The name ctest lists: the case's own, the same in every build.
void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

class Bookkeeping : public ::testing::TestWithParam<Sequence> {};

TEST_P(Bookkeeping, OneLinePerWalkDateInLocalDates)
{
    const Sequence& s = GetParam();
    EXPECT_EQ(Lines(s.zone, s.days), s.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Bookkeeping,
    ::testing::Values(
        // Zone 2, the everyday cases: an event before local midnight, one carried past it,
        // a carried one paired with the date's own, and the day before the start carrying
        // its event into the start date.
        Sequence{"zone2_plain", 2, {{{20.0L}}, {{21.5L}}, {{21.4L}}}, {"1: 23 30", "2: 23 24"}},
        Sequence{"zone2_carry_and_pair",
                 2,
                 {{{21.0L}}, {{22.05L}}, {{22.1L}}, {{21.98L}}},
                 {"1: 1000 0", "2: 0 3", "3: 0 6 ; 23 59"}},
        Sequence{"zone2_pair", 2, {{{21.0L}}, {{22.05L}}, {{21.98L}}}, {"1: 1000 0", "2: 0 3 ; 23 59"}},
        Sequence{"zone2_first_day_carries", 2, {{{22.05L}}, {{22.1L}}}, {"1: 0 3"}},
        // A second occurrence on the walk date is carried to the next date; the event of the day
        // before that this date found again (near 24h UT there, near 0h here) is written once.
        Sequence{"zone2_second_occurrence",
                 2,
                 {{{10.0L}}, {{23.99L}}, {{0.03L, 23.96L}}, {{23.93L}}},
                 {"1: 1000 0", "2: 2 2", "3: 1 58"}},
        // An event at exactly 24.0 local belongs to the next date at 0h.
        Sequence{"zone2_exact_midnight", 2, {{{10.0L}}, {{22.0L}}, {{21.9L}}}, {"1: 1000 0", "2: 0 0 ; 23 54"}},
        // A date without a crossing.
        Sequence{"zone2_no_event", 2, {{{10.0L}}, {{}}, {{10.0L}}}, {"1: 1000 0", "2: 12 0"}},
        // Zone 14: every event after 10h UT belongs to the next local date.
        Sequence{"zone14", 14, {{{9.0L}}, {{11.0L}}, {{9.5L}}, {{9.9L}}},
                 {"1: 1000 0", "2: 1 0 ; 23 30", "3: 23 54"}},
        // Zone 0: a second occurrence stays on its own date, and its repetition by the next
        // date near 0h is dropped there: the next date's own find is kept.
        Sequence{"zone0_second_occurrence",
                 0,
                 {{{12.0L}}, {{0.02L, 23.954L}}, {{0.05L}}, {{23.98L}}, {{23.9L}}},
                 {"1: 0 1", "2: 0 3", "3: 23 59"}},
        // Zone -5: events before 5h UT belong to the date before, at local 19h..24h, so a
        // line waits for the next walk date; the one of the first walk date is not written.
        Sequence{"zone_minus5",
                 -5,
                 {{{3.0L}}, {{4.5L}}, {{5.5L}}, {{4.9L}}, {{6.0L}}},
                 {"1: 1000 0", "2: 0 30 ; 23 54", "3: 1000 0"}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pe
