#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/table_run.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"
#include "calendar/day_number.hpp"
#include "classic/classic_method.hpp"
#include "run/method_choice.hpp"

namespace pe {
namespace {

struct Lines : ResultLineSink {
    std::vector<std::string> file, console;
    void WriteFileLine(std::string_view line) override { file.emplace_back(line); }
    void WriteConsoleLine(std::string_view line) override { console.emplace_back(line); }
};

// The table pipeline with a fixed zone gives the classic walk's lines: the
// classic method, the local dating and the classic writer together are the
// walk's search and bookkeeping.
TEST(RunTable, WithAFixedZoneGivesTheWalksLines)
{
    for (const Int16 zone : {Int16(2), Int16(0), Int16(-5), Int16(14)}) {
        for (const PlanetIndex planet : {PlanetIndex(2), PlanetIndex(3), PlanetIndex(6)}) {
            for (const EventKind kind : {Rising, Setting, MeridianTransit}) {
                RunSettings settings;
                settings.startYear = 2007;
                settings.startMonth = 11;
                settings.startDay = 20;
                settings.site.latitude = 60.0L;
                settings.site.longitude = 0.7167L;
                settings.site.timeZone = zone;
                settings.planet = planet;
                settings.eventKind = kind;
                constexpr long days = 40;
                Lines walk;
                Walk(settings, walk, [](long written) { return written < days; });

                TableRequest request;
                request.heading.columns = {Column{static_cast<Body>(planet), static_cast<Phenomenon>(kind - 1)}};
                request.heading.firstDate = {20, 11, 2007};
                request.heading.days = days;
                const FixedZone fixed(zone * 3600);
                request.zone = &fixed;
                ClassicMethod method(settings.site);
                Lines table;
                const auto writer = MakeClassicRowWriter(table);
                RunTable(request, method, *writer);
                EXPECT_EQ(table.file, walk.file) << "zone " << zone << " planet " << planet << " kind " << kind;
            }
        }
    }
}

// Rows come per date in the order of the columns, one row per column without an event.
struct Recorder : RowWriter {
    std::vector<DateSpan> dates;
    std::vector<EventRow> rows;
    bool ended = false;
    void BeginDate(const DateSpan& span) override { dates.push_back(span); }
    void Row(const EventRow& row) override { rows.push_back(row); }
    void End() override { ended = true; }
};

TEST(RunTable, EveryLocalDateOnceInColumnOrderAcrossTheSkippedDateOfApia)
{
    const auto zone = LoadTzZone("Pacific/Apia");
    ASSERT_TRUE(zone);
    TableRequest request;
    request.heading.columns = {Column{Body::Sun, Phenomenon::Rise}, Column{Body::Mars, Phenomenon::Transit}};
    request.heading.firstDate = {27, 12, 2011};
    request.heading.days = 6;
    request.zone = zone.get();
    ObserverSite site;
    site.latitude = -13.8L;
    site.longitude = -171.75L / 15;
    ClassicMethod method(site);
    Recorder out;
    RunTable(request, method, out);
    ASSERT_EQ(out.dates.size(), 6u);
    EXPECT_TRUE(out.ended);
    std::size_t at = 0;
    for (const DateSpan& span : out.dates) {
        for (const Column& column : request.heading.columns) {
            ASSERT_LT(at, out.rows.size());
            EXPECT_EQ(out.rows[at].localDay, span.localDay);
            EXPECT_EQ(out.rows[at].body, column.body);
            while (at + 1 < out.rows.size() && out.rows[at + 1].localDay == span.localDay &&
                   out.rows[at + 1].body == column.body)
                ++at;
            ++at;
        }
    }
    EXPECT_EQ(at, out.rows.size());
    // 30 December 2011 has no moment in Apia: no event, state none, and the offsets jump by a day.
    EXPECT_EQ(out.dates[3].localDate, (CivilDate{30, 12, 2011}));
    EXPECT_EQ(out.dates[2].offsetAtStart, -10 * 3600);
    EXPECT_EQ(out.dates[4].offsetAtStart, 14 * 3600);
    for (const EventRow& row : out.rows)
        if (row.localDate == CivilDate{30, 12, 2011}) {
            EXPECT_EQ(row.state, DayState::None);
        } else if (row.body == Body::Sun) {
            EXPECT_EQ(row.state, DayState::Event);
        }
}

}  // namespace
}  // namespace pe

namespace pe {
namespace {

// Events on a fixed grid of UT, every 20 minutes from 00:07: whichever span
// a date asks for, an instant is the same instant.
class GridMethod : public SearchMethod {
public:
    std::string_view Name() const override { return "grid"; }
    bool Supports(Body, Phenomenon) const override { return true; }
    SpanEvents Search(Body, Phenomenon, UtInstant from, UtInstant to) override
    {
        SpanEvents found;
        for (long long s = FirstAfter(from); s < SecondsOf(to); s += StepSeconds)
            found.instants.push_back(UtInstantOfSeconds(0, s));
        return found;
    }
    static constexpr long long StepSeconds = 1200;
    static long long SecondsOf(UtInstant t) { return t.day * 86400 + llroundl(t.hours * 3600.0L); }
    static long long FirstAfter(UtInstant t)
    {
        const long long s = SecondsOf(t) - 420;
        return (s >= 0 ? (s + StepSeconds - 1) / StepSeconds : -((-s) / StepSeconds)) * StepSeconds + 420;
    }
};

// The zones of the system's database, by the names of its source.
std::vector<std::string> DatabaseZones()
{
    std::vector<std::string> names;
    std::ifstream source("/usr/share/zoneinfo/tzdata.zi");
    std::string line;
    while (std::getline(source, line)) {
        std::istringstream words(line);
        std::string kind, name, alias;
        words >> kind >> name;
        if (kind == "Z") names.push_back(name);
        if (kind == "L" && words >> alias) names.push_back(alias);
    }
    return names;
}

// Every zone of the database, 1960 to 2030, around every date whose clock
// does anything but run 24 hours from one 00:00 to the next: every event row
// reads UT + the offset at its instant, on the date of that reading, with no
// negative or 24-hour field, and every instant of the grid lands on exactly
// one date.
TEST(SearchLocalDate, EveryZoneDatesEveryInstantByItsOwnClock)
{
    const std::vector<std::string> zones = DatabaseZones();
    if (zones.empty()) GTEST_SKIP() << "no /usr/share/zoneinfo/tzdata.zi (Debian tzdata)";
    const DayNumber first = DayNumberOfDate({1, 1, 1960}), last = DayNumberOfDate({31, 12, 2030});
    long checkedDates = 0;
    for (const std::string& name : zones) {
        if (TzNameProblem(name)) continue;  // Factory, the placeholder
        const auto zone = LoadTzZone(name);
        ASSERT_TRUE(zone) << name;
        TableRequest request;
        request.heading.columns = {Column{Body::Sun, Phenomenon::Rise}};
        request.zone = zone.get();
        GridMethod method;
        UtInstant next = zone->MidnightOf(first);
        for (DayNumber day = first; day <= last; ++day) {
            const UtInstant from = next;
            next = zone->MidnightOf(day + 1);
            const bool plain = HoursBetween(from, next) == 24.0L &&
                               GridMethod::SecondsOf(zone->LastMidnightOf(day)) == GridMethod::SecondsOf(from);
            if (plain) continue;
            ++checkedDates;
            // The dates around it own, between them, every instant from this
            // date's first 00:00 to the next date's last.
            std::set<long long> seen;
            for (DayNumber d = day - 1; d <= day + 1; ++d) {
                const LocalDateRows date = SearchLocalDate(request, method, d);
                ASSERT_FALSE(date.rows.empty()) << name << " " << d;
                for (const EventRow& row : date.rows) {
                    if (row.state != DayState::Event) continue;
                    const int offset = zone->OffsetAt(row.ut);
                    const LocalInstant local = LocalInstantOf(row.ut, offset);
                    const auto where = [&] { return name + " UT second " + std::to_string(GridMethod::SecondsOf(row.ut)); };
                    ASSERT_EQ(row.offsetSeconds, offset) << where();
                    ASSERT_EQ(row.localDay, d) << where();
                    ASSERT_EQ(local.day, d) << where();
                    ASSERT_GE(row.localHours, 0.0L) << where();
                    ASSERT_LT(row.localHours, 24.0L) << where();
                    ASSERT_TRUE(seen.insert(GridMethod::SecondsOf(row.ut)).second) << "twice: " << where();
                }
            }
            const long long lo = GridMethod::SecondsOf(from), hi = GridMethod::SecondsOf(zone->LastMidnightOf(day + 1));
            for (long long s = GridMethod::FirstAfter(from); s < hi; s += GridMethod::StepSeconds)
                ASSERT_EQ(seen.count(s), 1u) << name << " lost UT second " << s << " (dates from " << lo << ")";
        }
    }
    EXPECT_GT(checkedDates, 0);
}

// The reproduction: St John's went back from 00:01 to 23:01 in 1987, so
// 24 October reads 23:xx once more after 25 October has begun. Both
// methods put Jupiter's second transit of the 24th on the 24th.
TEST(SearchLocalDate, ClocksGoingBackAcrossMidnightKeepTheRepeatedHourOnTheDateBefore)
{
    const auto zone = LoadTzZone("America/St_Johns");
    ASSERT_TRUE(zone);
    TableRequest request;
    request.heading.columns = {Column{Body::Jupiter, Phenomenon::Transit}};
    request.zone = zone.get();
    GeoSite site;
    site.latitude = 47.56L;
    site.longitude = DegreesOfClassicHours(-3.514L);
    const DayNumber day = DayNumberOfDate({24, 10, 1987});
    for (const MethodKind kind : {MethodKind::Classic, MethodKind::Accurate}) {
        const auto method = MakeSearchMethod(kind, site);
        std::vector<std::pair<DayNumber, double>> found;  // local date, minute of the day
        for (DayNumber d = day; d < day + 3; ++d)
            for (const EventRow& row : SearchLocalDate(request, *method, d).rows)
                found.emplace_back(d, static_cast<double>(row.localHours * 60));
        const std::pair<DayNumber, double> expected[] = {
            {day, 0 * 60 + 24.3}, {day, 23 * 60 + 19.8}, {day + 1, 23 * 60 + 15.4}, {day + 2, 23 * 60 + 11.0}};
        ASSERT_EQ(found.size(), std::size(expected)) << method->Name();
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].first, expected[i].first) << method->Name() << " " << i;
            EXPECT_NEAR(found[i].second, expected[i].second, 1.5) << method->Name() << " " << i;  // the classic minute
        }
    }
}

}  // namespace
}  // namespace pe

namespace pe {
namespace {

// Each column of a run of many bodies is the run of that column alone, for
// both methods: nothing a method keeps between calls (the accurate method's
// place cache, the classic method's days) leaks from one body to another.
TEST(RunTable, EachColumnOfAManyBodyRunIsThatColumnsOwnRun)
{
    GeoSite site;
    site.latitude = 44.4139L;
    site.longitude = DegreesOfClassicHours(1.7397541L);
    const auto zone = LoadTzZone("Europe/Bucharest");
    ASSERT_TRUE(zone);
    const struct {
        MethodKind kind;
        std::vector<Column> columns;
    } cases[] = {
        {MethodKind::Accurate,
         {{Body::Sun, Phenomenon::Rise}, {Body::Moon, Phenomenon::Rise}, {Body::Moon, Phenomenon::Transit},
          {Body::Sun, Phenomenon::Dusk}, {Body::Jupiter, Phenomenon::Set}, {Body::Mercury, Phenomenon::Rise}}},
        {MethodKind::Classic,
         {{Body::Sun, Phenomenon::Rise}, {Body::Venus, Phenomenon::Rise}, {Body::Jupiter, Phenomenon::Transit},
          {Body::Sun, Phenomenon::Dawn}, {Body::Saturn, Phenomenon::Set}}},
    };
    for (const auto& c : cases) {
        TableRequest request;
        request.heading.columns = c.columns;
        request.heading.firstDate = {25, 10, 2027};
        request.heading.days = 12;
        request.zone = zone.get();
        const auto many = MakeSearchMethod(c.kind, site);
        Recorder all;
        RunTable(request, *many, all);
        for (const Column& column : c.columns) {
            TableRequest alone = request;
            alone.heading.columns = {column};
            const auto one = MakeSearchMethod(c.kind, site);
            Recorder single;
            RunTable(alone, *one, single);
            std::vector<std::pair<DayNumber, long double>> fromAll, fromSingle;
            for (const EventRow& row : all.rows)
                if (row.body == column.body && row.event == column.event) fromAll.emplace_back(row.localDay, row.localHours);
            for (const EventRow& row : single.rows) fromSingle.emplace_back(row.localDay, row.localHours);
            EXPECT_EQ(fromAll, fromSingle) << many->Name() << " body " << static_cast<int>(column.body) << " event "
                                           << static_cast<int>(column.event);
        }
    }
}

// A row without an event carries the offset of its date's 00:00, an event
// the offset of its instant, on the date the clocks change (Oslo, 70 north,
// where the Sun is still setting and some planets neither rise nor set).
TEST(RunTable, QuietRowsCarryTheOffsetOfTheDatesMidnightAndEventsTheirOwn)
{
    const auto zone = LoadTzZone("Europe/Oslo");
    ASSERT_TRUE(zone);
    GeoSite site;
    site.latitude = 70.0L;
    site.longitude = 25.0L;
    TableRequest request;
    for (const Body body : {Body::Sun, Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn,
                            Body::Uranus, Body::Neptune})
        for (const Phenomenon event : {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Transit})
            request.heading.columns.push_back({body, event});
    request.heading.firstDate = {27, 3, 2027};
    request.heading.days = 3;
    request.zone = zone.get();
    for (const MethodKind kind : {MethodKind::Classic, MethodKind::Accurate}) {
        const auto method = MakeSearchMethod(kind, site);
        Recorder out;
        RunTable(request, *method, out);
        int quiet = 0, events = 0;
        const DayNumber change = DayNumberOfDate({28, 3, 2027});
        for (const EventRow& row : out.rows) {
            if (row.state == DayState::Event) {
                ++events;
                EXPECT_EQ(row.offsetSeconds, zone->OffsetAt(row.ut)) << method->Name();
            } else {
                quiet += row.localDay == change;
                // 28 March begins in winter time (+01:00) and ends in summer time.
                EXPECT_EQ(row.offsetSeconds, row.localDay < DayNumberOfDate({29, 3, 2027}) ? 3600 : 7200)
                    << method->Name() << " " << row.localDate.day << " body " << static_cast<int>(row.body);
            }
        }
        EXPECT_GT(quiet, 0) << method->Name();
        EXPECT_GT(events, 0) << method->Name();
    }
}

}  // namespace
}  // namespace pe
