/*
 * Checks how event rows become text: first the fields of a single row, then the output of the CSV,
 * JSON, table, almanac, wide and fan-out writers, compared whole or by chosen lines. Small
 * builders make the rows, and Write and WriteSpan take a writer through the order it needs: Begin
 * with the heading, BeginDate before the first row of a date, Row for each row, End last. Rows
 * must therefore stand grouped by date. Several tests share one set of rows and columns, so
 * changing it changes the expected text of them all.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"
#include "support/rows.hpp"

namespace pe {
namespace {

using test::Row;

// The hours count on the UT date, which lies utDayShift days from the local date given. The shift
// comes before the offset here but after it in Row, and both are plain ints, so a swap would
// compile.
EventRow Event(CivilDate date, Body body, Phenomenon event, long double utHours, int utDayShift, int offset)
{
    return Row(date, body, event, DayState::Event, utHours, offset, utDayShift);
}

// The hours are a filler: without an event the local time and the UT stay empty, and only the
// date, the offset and the state are written.
EventRow Quiet(CivilDate date, Body body, Phenomenon event, DayState state, int offset)
{
    return Row(date, body, event, state, 0, offset);
}

// Takes any callable that makes a writer on a stream. The rows must not be empty, as the first one
// gives the heading its first date; the columns may be left out for writers that put out one line
// per row.
template <class Make>
std::string Write(Make make, const std::vector<EventRow>& rows,
                  const std::vector<Column>& columns = {})
{
    std::ostringstream out;
    const auto writer = make(out);
    TableHeading heading;
    heading.columns = columns;
    heading.latitude = 44.4139L;
    heading.longitude = 26.0963115L;
    heading.zoneName = "Europe/Bucharest";
    heading.methodName = "classic";
    heading.firstDate = rows.front().localDate;
    heading.days = 1;
    writer->Begin(heading);
    // Starts at 0 for "no date yet", so the first row opens its date as long as its localDay is
    // not 0.
    DayNumber day = 0;
    for (const EventRow& row : rows) {
        if (row.localDay != day) {
            day = row.localDay;
            writer->BeginDate(DateSpan{day, row.localDate, row.offsetSeconds, row.offsetSeconds});
        }
        writer->Row(row);
    }
    writer->End();
    return out.str();
}

// The fields: the UT second rounded to the nearest, the local time that
// second plus the offset (also across the UT date), an event kept on its own
// date where it would round to 24:00:00, offsets with quarter hours and with
// the seconds of a local mean time, negative years.
TEST(RowFields, LocalTimeIsTheUtSecondPlusTheOffset)
{
    // In the third case 20:59:59.6 UT plus 3 h would round to 24:00:00, so the row keeps 23:59:59
    // and its UT is held at 20:59:59 to match. The fourth has the same hours but belongs to the
    // next local date, so it may round up: 21:00:00 UT on the 21st is 00:00:00 on the 22nd. The
    // offset of 6264 s is 1 h 44 min 24 s.
    struct Case {
        EventRow row;
        RowFields fields;
    } cases[] = {
        {Event({28, 3, 2027}, Body::Mars, Phenomenon::Rise, 4.5L + 59.9L / 3600, 0, 10800),
         {"2027-03-28", "07:31:00", "+03:00", "2027-03-28T04:31:00Z"}},
        {Event({28, 3, 2027}, Body::Mars, Phenomenon::Rise, 4.5L + 59.4L / 3600, 0, 10800),
         {"2027-03-28", "07:30:59", "+03:00", "2027-03-28T04:30:59Z"}},
        {Event({21, 6, 2027}, Body::Moon, Phenomenon::Rise, 20.0L + 59.0L / 60 + 59.6L / 3600, 0, 10800),
         {"2027-06-21", "23:59:59", "+03:00", "2027-06-21T20:59:59Z"}},
        {Event({22, 6, 2027}, Body::Moon, Phenomenon::Set, 20.0L + 59.0L / 60 + 59.6L / 3600, -1, 10800),
         {"2027-06-22", "00:00:00", "+03:00", "2027-06-21T21:00:00Z"}},
        {Event({1, 1, 2027}, Body::Sun, Phenomenon::Set, 23.75L, -1, 20700),
         {"2027-01-01", "05:30:00", "+05:45", "2026-12-31T23:45:00Z"}},
        {Event({31, 5, 2027}, Body::Venus, Phenomenon::Transit, 0.5L, 1, -39600),
         {"2027-05-31", "13:30:00", "-11:00", "2027-06-01T00:30:00Z"}},
        {Event({1, 6, 1880}, Body::Sun, Phenomenon::Rise, 2.0L, 0, 6264),
         {"1880-06-01", "03:44:24", "+01:44:24", "1880-06-01T02:00:00Z"}},
        {Event({1, 3, -500}, Body::Jupiter, Phenomenon::Set, 20.0L, 0, 7200),
         {"-0500-03-01", "22:00:00", "+02:00", "-0500-03-01T20:00:00Z"}},
        {Quiet({21, 6, 2027}, Body::Sun, Phenomenon::Set, DayState::Up, 7200), {"2027-06-21", "", "+02:00", ""}},
    };
    for (const Case& c : cases) {
        const RowFields f = FieldsOf(c.row);
        EXPECT_EQ(f.date, c.fields.date);
        EXPECT_EQ(f.localTime, c.fields.localTime) << c.fields.ut;
        EXPECT_EQ(f.utcOffset, c.fields.utcOffset);
        EXPECT_EQ(f.ut, c.fields.ut);
    }
}

// --precision ms: the same rules to the millisecond.
TEST(RowFields, ToTheMillisecond)
{
    const EventRow rise = Event({28, 3, 2027}, Body::Mars, Phenomenon::Rise, 4.5L + 59.9004L / 3600, 0, 10800);
    EXPECT_EQ(FieldsOf(rise, Precision::Milliseconds).localTime, "07:30:59.900");
    EXPECT_EQ(FieldsOf(rise, Precision::Milliseconds).ut, "2027-03-28T04:30:59.900Z");
    // This is 20:59:59.9998 UT, which would round to 21:00:00.000 and so to local midnight of the
    // next date; both times stop at .999 instead.
    const EventRow late = Event({21, 6, 2027}, Body::Moon, Phenomenon::Rise, 21.0L - 0.0002L / 3600, 0, 10800);
    EXPECT_EQ(FieldsOf(late, Precision::Milliseconds).localTime, "23:59:59.999");
    EXPECT_EQ(FieldsOf(late, Precision::Milliseconds).ut, "2027-06-21T20:59:59.999Z");
}

// The table's minutes round as the classic lines do, but a time of the date's
// last half minute stays on its date.
TEST(RowFields, TheMinuteIsNever24)
{
    // 11:59:31 rounds up to 12:00 as usual, but 23:59:51 would become 24:00 and stays 23:59.
    EXPECT_EQ(MinuteText(11.0L + 59.0L / 60 + 31.0L / 3600), "12:00");
    EXPECT_EQ(MinuteText(23.0L + 59.0L / 60 + 29.0L / 3600), "23:59");
    EXPECT_EQ(MinuteText(23.0L + 59.0L / 60 + 51.0L / 3600), "23:59");
}

// One date with the four states the tests use. Uranus sets twice, at 03:03:00 and 23:59:24 local,
// so its cell has a second event, and that event's seconds show whether a format keeps or rounds
// them.
const std::vector<EventRow> SomeRows = {
    Event({21, 6, 2027}, Body::Sun, Phenomenon::Rise, 2.5L, 0, 10800),
    Quiet({21, 6, 2027}, Body::Sun, Phenomenon::Dusk, DayState::Up, 10800),
    Event({21, 6, 2027}, Body::Uranus, Phenomenon::Set, 0.05L, 0, 10800),
    Event({21, 6, 2027}, Body::Uranus, Phenomenon::Set, 20.99L, 0, 10800),
    Quiet({21, 6, 2027}, Body::Mars, Phenomenon::Transit, DayState::None, 10800),
    Quiet({21, 6, 2027}, Body::Saturn, Phenomenon::Rise, DayState::Down, 10800),
};
// One column for each pair of body and event in the rows above, in the same order; the two Uranus
// rows share one.
const std::vector<Column> SomeColumns = {{Body::Sun, Phenomenon::Rise},
                                         {Body::Sun, Phenomenon::Dusk},
                                         {Body::Uranus, Phenomenon::Set},
                                         {Body::Mars, Phenomenon::Transit},
                                         {Body::Saturn, Phenomenon::Rise}};

TEST(CsvWriter, AHeaderAndOneLinePerRow)
{
    // Each row is a line, so a second event simply repeats date, body and event. A quiet row
    // leaves local_time and ut empty but still has its offset, and the state says why there is no
    // time.
    EXPECT_EQ(Write([](std::ostream& o) { return MakeCsvWriter(o); }, SomeRows),
              "date,body,event,local_time,utc_offset,ut,state\n"
              "2027-06-21,sun,rise,05:30:00,+03:00,2027-06-21T02:30:00Z,event\n"
              "2027-06-21,sun,dusk,,+03:00,,up\n"
              "2027-06-21,uranus,set,03:03:00,+03:00,2027-06-21T00:03:00Z,event\n"
              "2027-06-21,uranus,set,23:59:24,+03:00,2027-06-21T20:59:24Z,event\n"
              "2027-06-21,mars,transit,,+03:00,,none\n"
              "2027-06-21,saturn,rise,,+03:00,,down\n");
}

TEST(JsonWriter, TheCsvRowsAsObjectsWithNullsForNoEvent)
{
    const std::string text = Write([](std::ostream& o) { return MakeJsonWriter(o); }, SomeRows);
    // The first line is already an object: there is no header and no opening bracket.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "{\"date\":\"2027-06-21\",\"body\":\"sun\",\"event\":\"rise\",\"local_time\":\"05:30:00\","
              "\"utc_offset\":\"+03:00\",\"ut\":\"2027-06-21T02:30:00Z\",\"state\":\"event\"}\n");
    EXPECT_NE(text.find("{\"date\":\"2027-06-21\",\"body\":\"sun\",\"event\":\"dusk\",\"local_time\":null,"
                        "\"utc_offset\":\"+03:00\",\"ut\":null,\"state\":\"up\"}\n"),
              std::string::npos);
    // Six rows, six line ends: nothing is written around the objects or between them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

// The table: a month heading, bodies over their columns, marks for the
// states, the second event of a cell on a line of its own, minutes rounded as
// the classic lines.
TEST(TableWriter, AMonthHeadingThenOneLinePerDateMarksAndSecondEventsBelow)
{
    // The lambda fixes the call with the stream alone; a later test gives MakeTableWriter a width
    // too.
    const std::string text = Write([](std::ostream& o) { return MakeTableWriter(o); }, SomeRows, SomeColumns);
    // What stands before the first blank line is the heading, checked apart below; the grid
    // follows it.
    const std::string body = text.substr(text.find("\n\n") + 2);
    // In the marks **** is up all day, .... no event and ---- down all day. 23:59:24 is shown as
    // 23:59, under its own column.
    EXPECT_EQ(body,
              "June 2027\n"
              "                     sun         ura   mars  sat\n"
              "date        UTC      rise  dusk  set   trans rise\n"
              "2027-06-21  +03:00   05:30 ****  03:03 ....  ----\n"
              "                                 23:59\n");
    EXPECT_NE(text.find("zone Europe/Bucharest"), std::string::npos);
}

// The minute is rounded as the classic lines round it, and a time that
// rounds to minute 60 is the next hour's 00.
TEST(TableWriter, RoundsTheMinuteAndCarriesSixtyIntoTheHour)
{
    // The rows below have an offset of 0, so these local hours also serve as UT hours.
    const struct {
        long double localHours;
        const char* shown;
    } cases[] = {
        {13 + 29.4L / 60, "13:29"},
        {13 + 29.6L / 60, "13:30"},
        {13 + 59.6L / 60, "14:00"},
        {9 + 59.9L / 60, "10:00"},
        {0.2L / 60, "00:00"},
    };
    for (const auto& c : cases) {
        const EventRow row = Event({21, 6, 2027}, Body::Mars, Phenomenon::Rise, c.localHours, 0, 0);
        const std::string text = Write([](std::ostream& o) { return MakeTableWriter(o); }, {row}, {{Body::Mars, Phenomenon::Rise}});
        // The last place where the date stands is the start of the table's only row, and comparing
        // from there to the end also shows that nothing follows it.
        const std::string last = text.substr(text.rfind("2027-06-21"));
        EXPECT_EQ(last, std::string("2027-06-21  +00:00   ") + c.shown + "\n") << static_cast<double>(c.localHours);
    }
}

// Rows of every column on each of the given dates, the Sun's rising at 6 h local.
std::vector<EventRow> RowsOn(const std::vector<CivilDate>& dates, const std::vector<Column>& columns)
{
    // Dates outside, columns inside, so the rows come grouped by date. Every row, whatever its
    // body, is at 3.0 h UT, which is 06:00 local; the width test counts those times.
    std::vector<EventRow> rows;
    for (const CivilDate& d : dates)
        for (const Column& c : columns) rows.push_back(Event(d, c.body, c.event, 3.0L, 0, 10800));
    return rows;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Empty lines are kept, the line ends are dropped, and a last line without one still counts.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The width: every line within it, heading and legend wrapped, the columns
// that do not fit in further blocks of the month, each under the month's
// heading and its own column headings; each month begins again.
TEST(TableWriter, ColumnsBeyondTheWidthContinueInBlocksOfTheSameMonth)
{
    // Seven bodies by three phenomena make 21 columns, Mercury's rising first.
    std::vector<Column> all;
    for (Body b : {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn, Body::Uranus, Body::Neptune})
        for (Phenomenon p : {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Transit}) all.push_back({b, p});
    // Two neighbouring dates in different months, so each month has a single date and has to start
    // its blocks anew.
    const std::vector<EventRow> rows = RowsOn({{30, 6, 2027}, {1, 7, 2027}}, all);
    // The narrowest case shows the lower bound: a block holds at least one column even when that
    // does not fit, so a width of 10 gives 21 blocks of one column.
    struct Case {
        int width;
        std::size_t blocks;  // per month
    } cases[] = {{100, 2}, {160, 1}, {60, 4}, {10, 21}};
    for (const Case& c : cases) {
        std::ostringstream out;
        const auto writer = MakeTableWriter(out, c.width);
        TableHeading heading;
        heading.columns = all;
        heading.zoneName = "Europe/Bucharest";
        heading.methodName = "accurate";
        heading.firstDate = {30, 6, 2027};
        heading.days = 2;
        writer->Begin(heading);
        for (const EventRow& row : rows) {
            // Mercury's rising is the first column, so its row opens each date. Another order of
            // columns would call BeginDate too late.
            if (row.body == Body::Mercury && row.event == Phenomenon::Rise)
                writer->BeginDate(DateSpan{row.localDay, row.localDate, 10800, 10800});
            writer->Row(row);
        }
        writer->End();
        std::size_t june = 0, july = 0, headings = 0, cells = 0;
        for (const std::string& line : LinesOf(out.str())) {
            // A date, its offset and one time already take 26 characters, so a width of 10 cannot
            // be kept and its lines are not measured.
            if (c.width >= 40) {
                EXPECT_LE(line.size(), static_cast<std::size_t>(c.width)) << line;
            }
            // Each comparison adds 0 or 1. Matching the start of the line also counts headings
            // that go on with "(2 of 4)".
            june += line.rfind("June 2027", 0) == 0;
            july += line.rfind("July 2027", 0) == 0;
            headings += line.rfind("date  ", 0) == 0;
            if (line.rfind("2027-0", 0) == 0)
                for (std::size_t at = line.find("06:00"); at != std::string::npos; at = line.find("06:00", at + 1)) ++cells;
        }
        EXPECT_EQ(june, c.blocks) << c.width;
        EXPECT_EQ(july, c.blocks) << c.width;
        // Both months repeat the column headings in each of their blocks.
        EXPECT_EQ(headings, 2 * c.blocks) << c.width;
        EXPECT_EQ(cells, 2 * all.size()) << c.width;  // every cell once, whatever the blocks
        // A month that fits in one block is not tested for a block number.
        if (c.blocks > 1) {
            EXPECT_NE(out.str().find("June 2027  (2 of " + std::to_string(c.blocks) + ")\n"), std::string::npos);
        }
    }
}

// Writes rows through a writer made by make, one BeginDate per date.
std::string WriteSpan(std::unique_ptr<RowWriter> writer, std::ostringstream& out, const std::vector<EventRow>& rows,
                      const std::vector<Column>& columns)
{
    // The stream must be the one the writer was made on, because the text is taken from it after
    // End. The writer is owned here and goes when the function returns; the rows must not be
    // empty.
    TableHeading heading;
    heading.columns = columns;
    heading.latitude = 46.77L;
    heading.longitude = 23.6L;
    heading.zoneName = "Europe/Bucharest";
    heading.methodName = "accurate";
    heading.firstDate = rows.front().localDate;
    writer->Begin(heading);
    DayNumber day = 0;
    for (const EventRow& row : rows) {
        if (row.localDay != day) {
            day = row.localDay;
            writer->BeginDate(DateSpan{day, row.localDate, row.offsetSeconds, row.offsetSeconds});
        }
        writer->Row(row);
    }
    writer->End();
    return out.str();
}

// The almanac: rising and setting on one page, the transit on the next
// (after a form feed); days down, months across, hhmm, marks, blanks where
// the span has no date, second events and changes of the clocks listed
// under the grid.
TEST(AlmanacWriter, OnePagePerPairOfPhenomenaDaysDownMonthsAcross)
{
    // The columns come as transit, set, rise, yet the first page must show rise before set and
    // leave the transit to the second: the pages follow the writer's order, not the caller's.
    const std::vector<Column> columns = {{Body::Moon, Phenomenon::Transit}, {Body::Moon, Phenomenon::Set},
                                         {Body::Moon, Phenomenon::Rise}};
    // With the offset of 2 h the Moon sets at 02:03 and again at 23:54 on 31 January, and 4.999 h
    // UT rounds to 0700. The last row's offset is 3 h. WriteSpan gives each date one offset for
    // both its ends, so that change shows only between one date and the next.
    const std::vector<EventRow> rows = {
        Event({31, 1, 2027}, Body::Moon, Phenomenon::Transit, 10.0L, 0, 7200),
        Event({31, 1, 2027}, Body::Moon, Phenomenon::Set, 0.05L, 0, 7200),
        Event({31, 1, 2027}, Body::Moon, Phenomenon::Set, 21.9L, 0, 7200),
        Quiet({31, 1, 2027}, Body::Moon, Phenomenon::Rise, DayState::None, 7200),
        Event({1, 2, 2027}, Body::Moon, Phenomenon::Transit, 10.8L, 0, 7200),
        Quiet({1, 2, 2027}, Body::Moon, Phenomenon::Set, DayState::Up, 7200),
        Event({1, 2, 2027}, Body::Moon, Phenomenon::Rise, 4.999L, 0, 7200),
        Event({2, 2, 2027}, Body::Moon, Phenomenon::Transit, 11.5L, 0, 10800),  // the clocks moved at midnight
    };
    std::ostringstream out;
    const std::string text = WriteSpan(MakeAlmanacWriter(out), out, rows, columns);
    const std::size_t feed = text.find('\f');
    ASSERT_NE(feed, std::string::npos);
    // Exactly one form feed: it parts the two pages, and none follows the last.
    EXPECT_EQ(text.find('\f', feed + 1), std::string::npos);
    const std::vector<std::string> page1 = LinesOf(text.substr(0, feed)), page2 = LinesOf(text.substr(feed + 1));

    EXPECT_EQ(page1[0], "Moon, 2027: rise and set");
    EXPECT_NE(page1[1].find("46.7700 N 23.6000 E"), std::string::npos) << page1[1];
    EXPECT_NE(page1[1].find("zone Europe/Bucharest"), std::string::npos) << page1[1];
    // Finds the first line with the given start. A missing line gives "(none)", so the comparison
    // fails with readable text.
    const auto line = [](const std::vector<std::string>& page, const std::string& start) {
        for (const std::string& l : page)
            if (l.rfind(start, 0) == 0) return l;
        return std::string("(none)");
    };
    // All twelve months have their columns, though the rows touch only January and February.
    EXPECT_EQ(line(page1, "   "),
              "        Jan        Feb        Mar        Apr        May        Jun        Jul        Aug        Sep"
              "        Oct        Nov        Dec");
    // Five characters for the day and eleven for each month, so 27 characters cover January and
    // February.
    EXPECT_EQ(line(page1, "Day").substr(0, 27), "Day  rise set   rise set   ");
    const std::string blank(11, ' ');
    // January has no row for the 1st and stays blank, which is not the same as "....", a date
    // without an event. February follows, then ten blank months and the day again.
    EXPECT_EQ(line(page1, "01 "), "01 " + blank + "  0700 ****" + std::string(10 * 11, ' ') + "  01");
    EXPECT_EQ(line(page1, "31 "), "31   .... 0203" + std::string(11 * 11, ' ') + "  31");
    // No row falls on a 29th, so the line is blank throughout, whether the month lacks that date
    // or the rows just do not reach it.
    EXPECT_EQ(line(page1, "29 "), "29 " + std::string(12 * 11, ' ') + "  29");
    // The grid has room for one time per cell, so the later setting is listed here with its date.
    EXPECT_EQ(line(page1, "Second events"), "Second events of a date: 31 Jan set 2354");
    EXPECT_EQ(line(page1, "The clocks"), "The clocks change on 2 Feb (UTC+02:00 to +03:00).");
    EXPECT_NE(line(page1, "****").find("---- below it all day"), std::string::npos);

    EXPECT_EQ(page2[0], "Moon, 2027: transit");
    EXPECT_EQ(line(page2, "Day"), "Day  Jan   Feb   Mar   Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec   Day");
    // With a single phenomenon a month takes 6 characters instead of 11: six blanks for January,
    // then 1248, which is 10.8 h UT plus 2 h.
    EXPECT_EQ(line(page2, "01 "), "01         1248" + std::string(10 * 6, ' ') + "  01");
    EXPECT_EQ(line(page2, "31 "), "31   1200" + std::string(11 * 6, ' ') + "  31");
    EXPECT_EQ(line(page2, "02 "), "02         1430" + std::string(10 * 6, ' ') + "  02");
    // A line of the first page's grid takes 3 + 12 * 11 + 4 = 139 characters, just within the
    // limit.
    for (const auto& page : {page1, page2})
        for (const std::string& l : page) EXPECT_LE(l.size(), 140u) << l;
}

// The wide layout: a row per date, a field per column, second events after
// a ';', states as words; JSON the same fields as objects.
TEST(WideWriters, OneRowPerDateOneFieldPerColumn)
{
    // The second date gets rows for only two of the five columns. Its other fields must come out
    // empty, unlike "none", which states that there is no event.
    std::vector<EventRow> rows = SomeRows;
    rows.push_back(Event({22, 6, 2027}, Body::Sun, Phenomenon::Rise, 2.51L, 0, 10800));
    rows.push_back(Quiet({22, 6, 2027}, Body::Sun, Phenomenon::Dusk, DayState::Up, 10800));
    std::ostringstream csv, json;
    EXPECT_EQ(WriteSpan(MakeWideCsvWriter(csv), csv, rows, SomeColumns),
              "date,utc_offset,sun_rise,sun_dusk,uranus_set,mars_transit,saturn_rise\n"
              "2027-06-21,+03:00,05:30:00,up,03:03:00;23:59:24,none,down\n"
              "2027-06-22,+03:00,05:30:36,up,,,\n");
    // A column without a row is an empty string here, where the JSON of one object per event
    // writes null for a missing time.
    EXPECT_EQ(WriteSpan(MakeWideJsonWriter(json), json, rows, SomeColumns),
              "{\"date\":\"2027-06-21\",\"utc_offset\":\"+03:00\",\"sun_rise\":\"05:30:00\",\"sun_dusk\":\"up\","
              "\"uranus_set\":\"03:03:00;23:59:24\",\"mars_transit\":\"none\",\"saturn_rise\":\"down\"}\n"
              "{\"date\":\"2027-06-22\",\"utc_offset\":\"+03:00\",\"sun_rise\":\"05:30:36\",\"sun_dusk\":\"up\","
              "\"uranus_set\":\"\",\"mars_transit\":\"\",\"saturn_rise\":\"\"}\n");
}

// One run, two outputs: each writer writes what it writes alone.
TEST(FanOutWriter, GivesEachWriterTheWholeRun)
{
    std::ostringstream csv, json;
    const auto a = MakeCsvWriter(csv);
    const auto b = MakeJsonWriter(json);
    // The fan-out gets plain pointers while a and b keep the ownership, so both must live until
    // after End.
    const auto both = MakeFanOutWriter({a.get(), b.get()});
    // The heading is left empty while Write fills its own in, so the equal texts below also show
    // that neither format depends on it.
    TableHeading heading;
    both->Begin(heading);
    // One BeginDate is enough, since all the shared rows are of one date.
    both->BeginDate(DateSpan{SomeRows.front().localDay, SomeRows.front().localDate, 10800, 10800});
    for (const EventRow& row : SomeRows) both->Row(row);
    both->End();
    EXPECT_EQ(csv.str(), Write([](std::ostream& o) { return MakeCsvWriter(o); }, SomeRows));
    EXPECT_EQ(json.str(), Write([](std::ostream& o) { return MakeJsonWriter(o); }, SomeRows));
}

}  // namespace
}  // namespace pe
