#include <gtest/gtest.h>

#include <sstream>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"

namespace pe {
namespace {

EventRow Event(CivilDate date, Body body, Phenomenon event, long double utHours, int utDayShift, int offset)
{
    EventRow row;
    row.localDate = date;
    row.localDay = DayNumberOfDate(date);
    row.body = body;
    row.event = event;
    row.state = DayState::Event;
    row.ut = {row.localDay + utDayShift, utHours};
    row.offsetSeconds = offset;
    row.localHours = utHours + offset / 3600.0L - 24.0L * -utDayShift;
    return row;
}

EventRow Quiet(CivilDate date, Body body, Phenomenon event, DayState state, int offset)
{
    EventRow row;
    row.localDate = date;
    row.localDay = DayNumberOfDate(date);
    row.body = body;
    row.event = event;
    row.state = state;
    row.offsetSeconds = offset;
    return row;
}

std::string Write(std::unique_ptr<RowWriter> (*make)(std::ostream&), const std::vector<EventRow>& rows,
                  const std::vector<Column>& columns = {})
{
    std::ostringstream out;
    const auto writer = make(out);
    TableHeading heading;
    heading.columns = columns;
    heading.latitude = 44.4139L;
    heading.longitude = 1.7397541L;
    heading.zoneName = "Europe/Bucharest";
    heading.methodName = "classic";
    heading.firstDate = rows.front().localDate;
    heading.days = 1;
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

// The fields: the UT second truncated, the local time that second plus the
// offset (also across the UT date), offsets with quarter hours and with the
// seconds of a local mean time, negative years.
TEST(RowFields, LocalTimeIsTheUtSecondPlusTheOffset)
{
    struct Case {
        EventRow row;
        RowFields fields;
    } cases[] = {
        {Event({28, 3, 2027}, Body::Mars, Phenomenon::Rise, 4.5L + 59.9L / 3600, 0, 10800),
         {"2027-03-28", "07:30:59", "+03:00", "2027-03-28T04:30:59Z"}},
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

const std::vector<EventRow> SomeRows = {
    Event({21, 6, 2027}, Body::Sun, Phenomenon::Rise, 2.5L, 0, 10800),
    Quiet({21, 6, 2027}, Body::Sun, Phenomenon::Dusk, DayState::Up, 10800),
    Event({21, 6, 2027}, Body::Uranus, Phenomenon::Set, 0.05L, 0, 10800),
    Event({21, 6, 2027}, Body::Uranus, Phenomenon::Set, 20.99L, 0, 10800),
    Quiet({21, 6, 2027}, Body::Mars, Phenomenon::Transit, DayState::None, 10800),
    Quiet({21, 6, 2027}, Body::Saturn, Phenomenon::Rise, DayState::Down, 10800),
};
const std::vector<Column> SomeColumns = {{Body::Sun, Phenomenon::Rise},
                                         {Body::Sun, Phenomenon::Dusk},
                                         {Body::Uranus, Phenomenon::Set},
                                         {Body::Mars, Phenomenon::Transit},
                                         {Body::Saturn, Phenomenon::Rise}};

TEST(CsvWriter, AHeaderAndOneLinePerRow)
{
    EXPECT_EQ(Write(MakeCsvWriter, SomeRows),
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
    const std::string text = Write(MakeJsonWriter, SomeRows);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "{\"date\":\"2027-06-21\",\"body\":\"sun\",\"event\":\"rise\",\"local_time\":\"05:30:00\","
              "\"utc_offset\":\"+03:00\",\"ut\":\"2027-06-21T02:30:00Z\",\"state\":\"event\"}\n");
    EXPECT_NE(text.find("{\"date\":\"2027-06-21\",\"body\":\"sun\",\"event\":\"dusk\",\"local_time\":null,"
                        "\"utc_offset\":\"+03:00\",\"ut\":null,\"state\":\"up\"}\n"),
              std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

// The table: bodies over their columns, marks for the states, the second
// event of a cell on a line of its own, minutes rounded as the classic lines.
TEST(TableWriter, OneLinePerDateMarksAndSecondEventsBelow)
{
    const std::string text = Write(MakeTableWriter, SomeRows, SomeColumns);
    const std::string body = text.substr(text.find("\n\n") + 2);
    EXPECT_EQ(body,
              "                    sun         ura   mars  sat\n"
              "date        UTC     rise  dusk  set   trans rise\n"
              "2027-06-21  +03:00  05:30 ****  03:03 ....  ----\n"
              "                                23:59\n");
    EXPECT_NE(text.find("zone Europe/Bucharest"), std::string::npos);
}

// The minute is rounded as the classic lines round it, and a time that
// rounds to minute 60 is the next hour's 00.
TEST(TableWriter, RoundsTheMinuteAndCarriesSixtyIntoTheHour)
{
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
        const std::string text = Write(MakeTableWriter, {row}, {{Body::Mars, Phenomenon::Rise}});
        const std::string last = text.substr(text.rfind("2027-06-21"));
        EXPECT_EQ(last, std::string("2027-06-21  +00:00  ") + c.shown + "\n") << static_cast<double>(c.localHours);
    }
}

// One run, two outputs: each writer writes what it writes alone.
TEST(FanOutWriter, GivesEachWriterTheWholeRun)
{
    std::ostringstream csv, json;
    const auto a = MakeCsvWriter(csv);
    const auto b = MakeJsonWriter(json);
    const auto both = MakeFanOutWriter({a.get(), b.get()});
    TableHeading heading;
    both->Begin(heading);
    both->BeginDate(DateSpan{SomeRows.front().localDay, SomeRows.front().localDate, 10800, 10800});
    for (const EventRow& row : SomeRows) both->Row(row);
    both->End();
    EXPECT_EQ(csv.str(), Write(MakeCsvWriter, SomeRows));
    EXPECT_EQ(json.str(), Write(MakeJsonWriter, SomeRows));
}

}  // namespace
}  // namespace pe
