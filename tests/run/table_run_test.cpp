#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/table_run.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"
#include "classic/classic_method.hpp"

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
