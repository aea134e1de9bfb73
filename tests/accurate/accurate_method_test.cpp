#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "accurate/accurate_method.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Day;

constexpr double Second = 1.0 / 86400.0;

// Day number of a Gregorian date.
// A UT instant from a date and a clock time in UT.
double Ut(int y, int m, int d, int hh, int mi, double ss)
{
    return static_cast<double>(Day(y, m, d) - 2451545) - 0.5 + (hh + mi / 60.0 + ss / 3600.0) / 24.0;
}

// The span of local date (y, m, d) in a zone of `offsetHours` at its start and
// `lengthHours` long.
struct Span {
    double from, to;
};
Span LocalDate(int y, int m, int d, double offsetHours, double lengthHours = 24.0)
{
    const double from = Ut(y, m, d, 0, 0, 0) - offsetHours / 24.0;
    return {from, from + lengthHours / 24.0};
}

std::vector<double> Instants(const SpanEvents& e)
{
    std::vector<double> out;
    for (const UtInstant& t : e.instants) out.push_back(UtDaysOf(t));
    return out;
}

const GeodeticSite Bucharest{44.4139, 26.0963, 0};
const GeodeticSite North70{70.0, 19.0, 0};

// Expected events are PyEphem's (pressure 0, horizon -0:34, the planets'
// centre, the Sun's and the Moon's upper limb), rounded to the second; the
// limit allows for the planetary theory's own error (Mars near opposition).
struct Case {
    const char* what;
    GeodeticSite site;
    Body body;
    Phenomenon event;
    Span span;
    std::vector<double> expected;  // UT days
    DayState quiet;                // when expected is empty
    double limitSeconds;
};

TEST(AccurateMethod, EventsOfSpans)
{
    const Case cases[] = {
        {"Mars transits twice on 2007-12-05 UT", Bucharest, Body::Mars, Phenomenon::Transit,
         LocalDate(2007, 12, 5, 0), {Ut(2007, 12, 5, 0, 5, 1), Ut(2007, 12, 5, 23, 59, 52)},
         DayState::None, 3},
        {"the Moon rises at 23:56 local on 2020-01-16", Bucharest, Body::Moon, Phenomenon::Rise,
         LocalDate(2020, 1, 16, 2), {Ut(2020, 1, 16, 21, 56, 30)}, DayState::None, 2},
        {"and has no rising on 2020-01-17", Bucharest, Body::Moon, Phenomenon::Rise,
         LocalDate(2020, 1, 17, 2), {}, DayState::None, 0},
        {"the Moon has no setting on 2020-01-02", Bucharest, Body::Moon, Phenomenon::Set,
         LocalDate(2020, 1, 2, 2), {}, DayState::None, 0},
        {"and sets at 00:03 local on 2020-01-03", Bucharest, Body::Moon, Phenomenon::Set,
         LocalDate(2020, 1, 3, 2), {Ut(2020, 1, 2, 22, 3, 1)}, DayState::None, 2},
        // 70° N: the last sunset before the midnight sun, the first after it,
        // the last before the polar night; the seasons between are Up and Down.
        {"70N last sunset before the midnight sun", North70, Body::Sun, Phenomenon::Set,
         LocalDate(2021, 5, 15, 1), {Ut(2021, 5, 15, 22, 18, 9)}, DayState::None, 2},
        {"70N midnight sun", North70, Body::Sun, Phenomenon::Set, LocalDate(2021, 6, 21, 1), {},
         DayState::Up, 0},
        {"70N first sunset after the midnight sun", North70, Body::Sun, Phenomenon::Set,
         LocalDate(2021, 7, 27, 1), {Ut(2021, 7, 27, 22, 18, 36)}, DayState::None, 2},
        {"70N no rising that date: the Sun set just before local midnight", North70, Body::Sun,
         Phenomenon::Rise, LocalDate(2021, 7, 27, 1), {}, DayState::None, 0},
        {"70N last sunset before the polar night", North70, Body::Sun, Phenomenon::Set,
         LocalDate(2021, 11, 25, 1), {Ut(2021, 11, 25, 10, 37, 8)}, DayState::None, 2},
        {"70N polar night", North70, Body::Sun, Phenomenon::Rise, LocalDate(2021, 12, 21, 1), {},
         DayState::Down, 0},
        {"70N polar night: still a transit", North70, Body::Sun, Phenomenon::Transit,
         LocalDate(2021, 12, 21, 1), {Ut(2021, 12, 21, 10, 42, 8)}, DayState::None, 2},
        {"70N twilight stays all night in June", North70, Body::Sun, Phenomenon::Dusk,
         LocalDate(2021, 6, 21, 1), {}, DayState::Up, 0},
        // The days the clocks change in Bucharest (+2 to +3, +3 to +2).
        {"a 23-hour date: sunrise", Bucharest, Body::Sun, Phenomenon::Rise,
         LocalDate(2021, 3, 28, 2, 23), {Ut(2021, 3, 28, 4, 4, 3)}, DayState::None, 2},
        {"a 23-hour date: the Moon's setting", Bucharest, Body::Moon, Phenomenon::Set,
         LocalDate(2021, 3, 28, 2, 23), {Ut(2021, 3, 28, 4, 15, 16)}, DayState::None, 2},
        {"a 25-hour date: sunset", Bucharest, Body::Sun, Phenomenon::Set,
         LocalDate(2021, 10, 31, 3, 25), {Ut(2021, 10, 31, 15, 6, 17)}, DayState::None, 2},
        {"a 25-hour date: the Moon's transit", Bucharest, Body::Moon, Phenomenon::Transit,
         LocalDate(2021, 10, 31, 3, 25), {Ut(2021, 10, 31, 6, 18, 9)}, DayState::None, 2},
    };
    for (const Case& c : cases) {
        AccurateMethod method(c.site);
        const SpanEvents found =
            method.Search(c.body, c.event, UtInstantOf(c.span.from), UtInstantOf(c.span.to));
        const std::vector<double> got = Instants(found);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], c.limitSeconds * Second) << c.what;
        if (c.expected.empty()) {
            EXPECT_EQ(found.quiet, c.quiet) << c.what;
        }
    }
}

// No event twice, none lost: the events of consecutive spans of uneven
// lengths (the days the clocks change, and spans cut just beside an event) are
// those of one long span, for the fastest body and at the grazing latitude.
TEST(AccurateMethod, ConsecutiveSpansGiveEachEventOnce)
{
    struct Setup {
        GeodeticSite site;
        Body body;
        Phenomenon event;
    };
    const Setup setups[] = {
        {Bucharest, Body::Moon, Phenomenon::Rise},    {Bucharest, Body::Moon, Phenomenon::Transit},
        {North70, Body::Moon, Phenomenon::Set},       {North70, Body::Sun, Phenomenon::Rise},
        {Bucharest, Body::Mercury, Phenomenon::Set},  {North70, Body::Sun, Phenomenon::Set},
    };
    const double start = Ut(2021, 5, 1, 0, 0, 0);
    const double end = start + 120.0;
    for (const Setup& s : setups) {
        AccurateMethod whole(s.site);
        const std::vector<double> all =
            Instants(whole.Search(s.body, s.event, UtInstantOf(start), UtInstantOf(end)));
        ASSERT_FALSE(all.empty());
        // Cut the long span at every event's instant and a second after it,
        // and elsewhere in steps of 23, 24 and 25 hours.
        std::vector<double> cuts{start};
        const double lengths[] = {23.0 / 24.0, 1.0, 25.0 / 24.0};
        for (int i = 0; cuts.back() < end; ++i) cuts.push_back(cuts.back() + lengths[i % 3]);
        cuts.back() = end;
        for (double t : all) {
            cuts.push_back(t);
            cuts.push_back(t + Second);
        }
        std::sort(cuts.begin(), cuts.end());
        AccurateMethod pieces(s.site);
        std::vector<double> joined;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            for (double t : Instants(pieces.Search(s.body, s.event, UtInstantOf(cuts[i]),
                                                   UtInstantOf(cuts[i + 1]))))
                joined.push_back(t);
        }
        ASSERT_EQ(joined.size(), all.size()) << static_cast<int>(s.body);
        for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(joined[i], all[i], 1e-3 * Second);
    }
}

// Only the direction asked for is refined: a rising asked alone gives the
// instants and the states of a rising asked after the setting of the same
// span, bit for bit, at the grazing latitude too.
TEST(AccurateMethod, OneDirectionAloneGivesWhatItGivesBesideTheOther)
{
    const struct {
        GeodeticSite site;
        Body body;
    } setups[] = {{North70, Body::Moon}, {North70, Body::Sun}, {Bucharest, Body::Venus}};
    const Phenomenon pairs[][2] = {{Phenomenon::Rise, Phenomenon::Set}, {Phenomenon::Set, Phenomenon::Rise}};
    for (const auto& s : setups) {
        for (const auto& pair : pairs) {
            AccurateMethod alone(s.site), beside(s.site);
            for (int day = 0; day < 90; ++day) {
                const Span span = LocalDate(2021, 4, 1 + day, 1);
                const UtInstant from = UtInstantOf(span.from), to = UtInstantOf(span.to);
                const SpanEvents a = alone.Search(s.body, pair[0], from, to);
                beside.Search(s.body, pair[1], from, to);
                const SpanEvents b = beside.Search(s.body, pair[0], from, to);
                EXPECT_EQ(Instants(a), Instants(b)) << static_cast<int>(s.body) << " day " << day;
                EXPECT_EQ(a.quiet, b.quiet) << static_cast<int>(s.body) << " day " << day;
            }
        }
    }
}

TEST(AccurateMethod, RefusesYearsOutsideItsTheory)
{
    EXPECT_FALSE(AccurateRangeProblem(Day(1900, 1, 1), Day(2100, 12, 31)));
    EXPECT_FALSE(AccurateRangeProblem(AccurateFirstDay, AccurateLastDay));
    EXPECT_TRUE(AccurateRangeProblem(AccurateFirstDay - 1, Day(1900, 1, 1)));
    EXPECT_TRUE(AccurateRangeProblem(Day(2000, 1, 1), AccurateLastDay + 1));
    const auto message = AccurateRangeProblem(Day(3001, 1, 1), Day(3001, 1, 2));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->find('\n'), std::string::npos);

    AccurateMethod method(Bucharest);
    const double late = Ut(3100, 1, 1, 0, 0, 0);
    EXPECT_THROW(method.Search(Body::Sun, Phenomenon::Rise, UtInstantOf(late), UtInstantOf(late + 1)),
                 std::out_of_range);
    EXPECT_FALSE(method.Supports(Body::Moon, Phenomenon::Dawn));
    EXPECT_TRUE(method.Supports(Body::Sun, Phenomenon::Dusk));
}

}  // namespace
}  // namespace pe
