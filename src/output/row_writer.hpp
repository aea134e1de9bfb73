// Writers of table runs: the rows of the local dating, in order, to a table
// for people, CSV, JSON Lines, the classic result lines (or a chart). Each
// format is one RowWriter, chosen once by the run.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/events.hpp"
#include "common/text.hpp"
#include "common/types.hpp"
#include "output/output.hpp"

namespace pe {

// One column of a table run: a body and one of its phenomena.
struct Column {
    Body body = Body::Mercury;
    Phenomenon event = Phenomenon::Rise;
};

// What a table run is about, handed to the writer before the first row.
struct TableHeading {
    std::vector<Column> columns;  // in the order of --planet, then of --event
    long double latitude = 0;     // degrees, north positive
    long double longitude = 0;    // degrees, east positive
    std::string siteName;         // the place's name ("Cluj-Napoca, Romania"), or "" for coordinates alone
    std::string zoneName;         // "Europe/Bucharest", or "UT+02:00" for a fixed zone
    std::string methodName;       // "classic", ...
    CivilDate firstDate;          // the first local date
    long days = 0;                // the number of local dates
    // A run over the sites of a list (--sites) hands each site's heading in
    // turn: the site's name in the list ("" in a run of one site, whose
    // outputs name no site), and whether it is the first and the last, so
    // that a file's header and trailer are written once.
    std::string listedSite;
    bool firstSite = true;
    bool lastSite = true;
};

// One local date, handed to the writer before its rows.
struct DateSpan {
    DayNumber localDay = 0;
    CivilDate localDate;
    int offsetAtStart = 0;  // seconds east, at the date's local 00:00
    int offsetAtEnd = 0;    // at the next date's 00:00 (differs on the days the clocks change)
};

// How finely CSV and JSON give an instant: to the nearest second (the
// default) or millisecond.
enum class Precision { Seconds, Milliseconds };

// RowWriter
//
// Notes:
//  1. Begin, then for every local date of the span in order BeginDate and the
//     date's rows, then End. Rows of a date come in the order of the heading's
//     columns, and within a column in time order; a column without an event on
//     the date has exactly one row, of state Up, Down or None.
//  2. Writers that show times to the minute round the local hours as the
//     classic lines do (SplitHours); the seconds of CSV and JSON are the UT
//     instant rounded to the nearest second plus the offset (FieldsOf).
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void Begin(const TableHeading&) {}
    virtual void BeginDate(const DateSpan&) {}
    virtual void Row(const EventRow& row) = 0;
    virtual void End() {}
};

// The writers of the formats. The text ones write to out; the classic one
// serves one column and writes its lines as a --zone run does.
std::unique_ptr<RowWriter> MakeCsvWriter(std::ostream& out, Precision precision = Precision::Seconds);
std::unique_ptr<RowWriter> MakeJsonWriter(std::ostream& out, Precision precision = Precision::Seconds);

// The default width of the table's lines, in characters.
constexpr int DefaultTableWidth = 100;

// MakeTableWriter
//
// The table for people: a heading and legend, then each month under its own
// heading, one line per local date and one column per body and phenomenon.
//
// Given:
//   out     the stream of the text
//   width   the widest line, in characters: columns that do not fit continue
//           in further blocks of the same month, the heading and legend are
//           wrapped (a block holds one column at least, however narrow)
std::unique_ptr<RowWriter> MakeTableWriter(std::ostream& out, int width = DefaultTableWidth);

// MakeAlmanacWriter
//
// The one-year grid of the almanac offices: for each body, each calendar
// year of the span and each pair of phenomena (rise and set, dawn and dusk,
// transit alone), one page of days 1-31 down and the twelve months across,
// each cell the local times hhmm. Written at End; pages after the first
// begin with a form feed.
//
// Notes:
//  1. A date with a second event of a phenomenon shows the first in its cell;
//     the others are listed under the page's legend.
//  2. Cells of dates outside the span, or not in the calendar, are blank.
std::unique_ptr<RowWriter> MakeAlmanacWriter(std::ostream& out);

// MakeWideCsvWriter, MakeWideJsonWriter
//
// The wide layout, for spreadsheets: one row (CSV) or object (JSON Lines) per
// local date, the fields date, utc_offset (at the date's 00:00) and one per
// column, named body_event ("sun_rise"): the local time HH:MM:SS, a second
// event after a ';', or the state's word (up, down, none).
std::unique_ptr<RowWriter> MakeWideCsvWriter(std::ostream& out, Precision precision = Precision::Seconds);
// MakeJsonDocumentWriter
//
// The run as one JSON document: {"site": {"name", "latitude", "longitude"
// (degrees)}, "zone", "method", "start", "days", "rows": [the objects of the
// JSON Lines, long or wide]}; a run over a list of sites {"sites": [one such
// object per site]}. Ends with a new line.
std::unique_ptr<RowWriter> MakeJsonDocumentWriter(std::ostream& out, bool wide,
                                                  Precision precision = Precision::Seconds);
std::unique_ptr<RowWriter> MakeWideJsonWriter(std::ostream& out, Precision precision = Precision::Seconds);
std::unique_ptr<RowWriter> MakeClassicRowWriter(ResultLineSink& out);
// The rows as an HTML table (a line per date, a column per body and
// phenomenon, the CSV's local times), for a web page.
std::unique_ptr<RowWriter> MakeHtmlTableWriter(std::ostream& out);

// MakeIcsWriter
//
// An iCalendar file (RFC 5545): one VEVENT for every row of state Event.
//
// Given:
//   out      the stream of the file's text (CR LF line ends)
//   stamp    the run's moment, seconds after 1970-01-01 00:00 UTC: every
//            VEVENT's DTSTAMP
//
// Notes:
//  1. The VEVENT's UID is made of the UT second, the body, the phenomenon and
//     the site (its coordinates, and its name in a sites run), so that the
//     same event of the same site has the same UID in every run and a
//     calendar that imports the file again updates it.
//  2. DTSTART is the UT instant truncated to the second, as CSV's ut.
std::unique_ptr<RowWriter> MakeIcsWriter(std::ostream& out, long long stamp);

// MakeFanOutWriter
//
// One writer that hands every call on to each of writers, in their order:
// one run of the search for several outputs (a chart beside a table).
std::unique_ptr<RowWriter> MakeFanOutWriter(std::vector<RowWriter*> writers);

// MakeColumnsWriter
//
// One writer that hands on to inner the rows of columns alone, under a
// heading of those columns: a table beside a chart shows the columns asked
// for, not the Sun's that the run adds to shade the chart.
//
// Notes:
//  1. inner must outlive the writer returned.
std::unique_ptr<RowWriter> MakeColumnsWriter(RowWriter& inner, std::vector<Column> columns);

// MakeChartWriter
//
// The chart (output/chart_svg.hpp) of a run as a writer: the rows are kept,
// and at End the SVG of the heading's site, zone and method, over the dates
// the run went through, is written to out.
//
// Given:
//   curves   the bodies and phenomena drawn, in legend order
//   out      the stream of the SVG text
//   beside   the Sun's rising, setting, dawn and dusk rows of the dates just
//            before and after the span (or none): they shade the chart's
//            first row, the evening before the first date, and its last,
//            the morning after the last date
//
// Notes:
//  1. The run's columns must hold the Sun's rising, setting, dawn and dusk
//     besides the curves', or the chart has no shading.
//  2. A run that never reaches End (a signal) writes nothing.
std::unique_ptr<RowWriter> MakeChartWriter(std::vector<Column> curves, std::ostream& out,
                                           std::vector<EventRow> beside = {});

// The texts of a row's fields as CSV and JSON write them.
struct RowFields {
    std::string date;       // YYYY-MM-DD, negative years with a minus sign
    std::string localTime;  // HH:MM:SS (HH:MM:SS.mmm), empty without an event
    std::string utcOffset;  // +HH:MM or -HH:MM (+HH:MM:SS for a local mean time with seconds)
    std::string ut;         // YYYY-MM-DDTHH:MM:SSZ (...SS.mmmZ), empty without an event
};

// The Moon's illuminated fraction at a row's event, "0.452"; empty for other
// bodies and without an event.
std::string IlluminatedText(const EventRow& row);

// Whether a run has a column of the Moon (its rows then carry its light).
bool HasMoon(const TableHeading& heading);
// FieldsOf
//
// Given:
//   row         a row of a run
//   precision   seconds or milliseconds
// Returned:
//   its date, local time, offset and UT as CSV and JSON write them: the
//   instant rounded to the nearest second (millisecond), the local time on
//   the row's own date (a time that would round to 24:00:00 is 23:59:59)
RowFields FieldsOf(const EventRow& row, Precision precision = Precision::Seconds);

// An event row's UT instant to the nearest second, as FieldsOf gives it: its
// UT day and the seconds of that day.
struct UtSecond {
    DayNumber day;
    long long seconds;
};
UtSecond RoundedUt(const EventRow& row);

// A CSV field as written: in double quotes, its quotes doubled, when it
// holds a comma, a quote, a line end or spaces at its ends (RFC 4180).
std::string CsvField(const std::string& text);

// "YYYY-MM-DD" of a civil date, years of four digits at least, a minus sign before negative ones.
std::string DateText(const CivilDate& date);

// "HH:MM" of local hours, the minute rounded as the classic lines round it
// (a time that rounds to 60 minutes shows as the next hour), and a time of
// the date's last half minute as 23:59, never 24:00.
std::string MinuteText(long double localHours);

// The marks of the table and the almanac for a date without an event, as
// the almanac offices' yearly tables write them: "****" up all day, "----"
// down all day, "...." none; empty for Event.
std::string_view StateMark(DayState state);

// WrapWords, WrapText
//
// Lines of at most width characters, each ended by a new line: the words
// joined by single blanks (WrapText: the text's words, split at blanks). A
// word longer than the width stands alone on its line.
std::string WrapWords(const std::vector<std::string>& words, std::size_t width);
std::string WrapText(std::string_view text, std::size_t width);

// "+HH:MM" of an offset in seconds ("+HH:MM:SS" when it has seconds).
std::string OffsetText(int offsetSeconds);

}  // namespace pe
