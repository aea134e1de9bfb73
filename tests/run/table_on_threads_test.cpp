// A table run on threads writes what the one-thread run writes, call for
// call: a method object started in the middle of a span gives the rows a
// continuous one gives, an error of the method comes at its own date after
// the rows before it, and a stop asked for ends the run at that date.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/day_number.hpp"
#include "dating/local_zone.hpp"
#include "run/table_on_threads.hpp"
#include "run/method_choice.hpp"

namespace pe {
namespace {

// Every call a writer gets, as text, with the instants' bits.
struct Log : RowWriter {
    std::vector<std::string> calls;
    void Begin(const TableHeading& h) override { calls.push_back("begin " + std::to_string(h.days)); }
    void BeginDate(const DateSpan& s) override
    {
        calls.push_back("date " + std::to_string(s.localDay) + " " + std::to_string(s.offsetAtStart) + " " +
                        std::to_string(s.offsetAtEnd));
    }
    void Row(const EventRow& r) override { calls.push_back(RowText(r)); }
    void End() override { calls.push_back("end"); }

    static std::string RowText(const EventRow& r)
    {
        char text[160];
        std::snprintf(text, sizeof text, "%ld %d %d %d %ld %La %d %La", static_cast<long>(r.localDay),
                      static_cast<int>(r.body), static_cast<int>(r.event), static_cast<int>(r.state),
                      static_cast<long>(r.ut.day), r.ut.hours, r.offsetSeconds, r.localHours);
        return text;
    }
};

std::vector<Column> ColumnsOf(const std::vector<Body>& bodies)
{
    std::vector<Column> columns;
    for (Body body : bodies)
        for (Phenomenon event :
             {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Transit, Phenomenon::Dawn, Phenomenon::Dusk})
            if (body == Body::Sun || (event != Phenomenon::Dawn && event != Phenomenon::Dusk))
                columns.push_back(Column{body, event});
    return columns;
}

// A fresh method object asked for one date of a span gives that date the
// rows a method that searched every date before it gives: nothing a method
// keeps between calls changes a result. The spans take in both changes of
// the clocks in Bucharest, and (checked) classic transits within 3 min 56 s
// of 0h UT, where the chain's second occurrence and the rule that merges an
// event found on two consecutive UT dates come in.
TEST(TableOnThreads, AFreshMethodInTheMiddleOfASpanGivesTheSameRows)
{
    const auto zone = LoadTzZone("Europe/Bucharest");
    ASSERT_TRUE(zone);
    GeoSite site;
    site.latitude = 44.4139L;
    site.longitude = DegreesOfClassicHours(1.7397541L);
    const struct {
        MethodKind kind;
        std::vector<Body> bodies;
        CivilDate first;
        long days;
        int stride;  // every stride-th date asked of a fresh object
    } cases[] = {
        {MethodKind::Classic, {Body::Sun, Body::Mercury, Body::Venus, Body::Jupiter}, {1, 1, 2027}, 400, 1},
        {MethodKind::Accurate, {Body::Sun, Body::Moon, Body::Mercury}, {20, 3, 2027}, 230, 3},
    };
    for (const auto& c : cases) {
        TableRequest request;
        request.heading.columns = ColumnsOf(c.bodies);
        request.heading.firstDate = c.first;
        request.heading.days = c.days;
        request.zone = zone.get();
        const auto continuous = MakeSearchMethod(c.kind, site);
        int nearMidnightUt = 0;
        const DayNumber first = DayNumberOfDate(c.first);
        for (DayNumber day = first; day < first + c.days; ++day) {
            const LocalDateRows walked = SearchLocalDate(request, *continuous, day);
            ASSERT_FALSE(walked.error);
            for (const EventRow& r : walked.rows)
                if (r.event == Phenomenon::Transit && r.state == DayState::Event &&
                    std::min(r.ut.hours, 24.0L - r.ut.hours) < 236.0L / 3600.0L)
                    ++nearMidnightUt;
            if ((day - first) % c.stride != 0) continue;
            const auto fresh = MakeSearchMethod(c.kind, site);
            const LocalDateRows alone = SearchLocalDate(request, *fresh, day);
            ASSERT_EQ(alone.rows.size(), walked.rows.size()) << "day " << day;
            for (std::size_t i = 0; i < alone.rows.size(); ++i)
                EXPECT_EQ(Log::RowText(alone.rows[i]), Log::RowText(walked.rows[i])) << "day " << day;
        }
        if (c.kind == MethodKind::Classic) {
            EXPECT_GT(nearMidnightUt, 0) << "the span misses the case it is for";
        }
    }
}

// A method whose events depend on the date alone, which fails on its second
// column at one date, and notes the latest date it was asked for.
class FakeMethod : public SearchMethod {
public:
    FakeMethod(DayNumber failDay, std::atomic<DayNumber>& latest) : failDay_(failDay), latest_(latest) {}
    std::string_view Name() const override { return "fake"; }
    bool Supports(Body, Phenomenon) const override { return true; }
    SpanEvents Search(Body body, Phenomenon event, UtInstant from, UtInstant) override
    {
        for (DayNumber seen = latest_; from.day > seen && !latest_.compare_exchange_weak(seen, from.day);) {
        }
        if (from.day == failDay_ && event == Phenomenon::Set) throw std::runtime_error("search failed");
        SpanEvents found;
        const int n = static_cast<int>((from.day * 7 + static_cast<int>(body)) % 3);
        for (int i = 0; i < n; ++i) found.instants.push_back(UtInstant{from.day, 3.0L + 7.5L * i});
        if (n == 0) found.quiet = DayState::Up;
        return found;
    }

private:
    DayNumber failDay_;
    std::atomic<DayNumber>& latest_;
};

// A writer of text lines: the heading at Begin, each date and row as it
// comes, nothing at End (so a date formatted apart is the same bytes).
struct Lines : RowWriter {
    explicit Lines(std::ostream& out) : out(out) {}
    std::ostream& out;
    Log log;
    void Begin(const TableHeading& h) override { Put([&] { log.Begin(h); }); }
    void BeginDate(const DateSpan& s) override { Put([&] { log.BeginDate(s); }); }
    void Row(const EventRow& r) override { Put([&] { log.Row(r); }); }
    template <class F>
    void Put(F call)
    {
        call();
        out << log.calls.back() << '\n';
    }
};

struct Outcome {
    std::vector<std::string> calls;
    std::string text;  // the Lines writer's bytes
    bool threw = false;
    DayNumber latest = 0;
};

Outcome RunFake(int jobs, long days, DayNumber failDay, DayNumber stopDay, bool formatApart = false)
{
    const FixedZone utc(0);
    TableRequest request;
    request.heading.columns = {Column{Body::Mars, Phenomenon::Rise}, Column{Body::Mars, Phenomenon::Set},
                               Column{Body::Sun, Phenomenon::Transit}};
    request.heading.firstDate = {1, 1, 2027};
    request.heading.days = days;
    request.zone = &utc;
    std::atomic<DayNumber> latest{0};
    Outcome out;
    Log log;
    DayNumber next = DayNumberOfDate(request.heading.firstDate);
    std::ostringstream text;
    Lines lines(text);
    const DateFormatting formatting{[](std::ostream& o) { return std::make_unique<Lines>(o); }, &text};
    try {
        RunTableOnThreads(
            request, [&] { return std::make_unique<FakeMethod>(failDay, latest); }, jobs,
            formatApart ? static_cast<RowWriter&>(lines) : log, [&] { return next++ != stopDay; },
            formatApart ? &formatting : nullptr);
    } catch (const std::runtime_error&) {
        out.threw = true;
    }
    out.calls = log.calls;
    out.text = text.str();
    out.latest = latest;
    return out;
}

TEST(TableOnThreads, WritesWhatOneThreadWritesErrorsAndStopsIncluded)
{
    const DayNumber first = DayNumberOfDate({1, 1, 2027});
    constexpr long Days = 3000;  // several blocks for every number of threads
    const struct {
        const char* name;
        DayNumber failDay, stopDay;
    } cases[] = {
        {"whole span", 0, 0},
        {"error in the second block", first + 1500, 0},
        {"error on the first date", first, 0},
        {"error on the last date", first + Days - 1, 0},
        {"stop in a run", 0, first + 700},
    };
    for (const auto& c : cases) {
        const DayNumber stop = c.stopDay;
        const Outcome one = RunFake(1, Days, c.failDay, stop);
        for (int jobs : {2, 3, 8}) {
            const Outcome many = RunFake(jobs, Days, c.failDay, stop);
            EXPECT_EQ(many.threw, one.threw) << c.name << ", jobs " << jobs;
            EXPECT_TRUE(many.calls == one.calls) << c.name << ", jobs " << jobs;
            EXPECT_LE(many.latest, first + Days - 1) << "searched beyond the span: " << c.name;
            // Formatted on the worker threads: the bytes of one thread's run.
            const Outcome apart = RunFake(jobs, Days, c.failDay, stop, true);
            const Outcome oneText = RunFake(1, Days, c.failDay, stop, true);
            EXPECT_EQ(apart.threw, one.threw) << c.name << ", jobs " << jobs;
            EXPECT_TRUE(apart.text == oneText.text) << c.name << ", jobs " << jobs;
            EXPECT_FALSE(oneText.text.empty());
        }
        if (c.failDay != 0) {
            EXPECT_TRUE(one.threw) << c.name;
            // The failing date is the last one begun, with its first column's rows.
            const auto lastDate = std::find_if(one.calls.rbegin(), one.calls.rend(),
                                               [](const std::string& call) { return call.rfind("date ", 0) == 0; });
            ASSERT_NE(lastDate, one.calls.rend()) << c.name;
            EXPECT_EQ(*lastDate, "date " + std::to_string(c.failDay) + " 0 0") << c.name;
            EXPECT_NE(lastDate, one.calls.rbegin()) << "no row of the first column: " << c.name;
        }
        if (c.stopDay != 0) {
            EXPECT_NE(one.calls.back(), "end");
            EXPECT_EQ(one.calls.back().rfind(std::to_string(c.stopDay - 1), 0), 0u) << one.calls.back();
        }
    }
}

}  // namespace
}  // namespace pe
