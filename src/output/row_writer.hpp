// Writers of table runs: the rows of the local dating, in order, to a table
// for people, CSV, JSON Lines, the classic result lines (or a chart). Each
// format is one RowWriter, chosen once by the run.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/events.hpp"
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
    long double longitude = 0;    // hours, east positive
    std::string zoneName;         // "Europe/Bucharest", or "UT+02:00" for a fixed zone
    std::string methodName;       // "classic", ...
    CivilDate firstDate;          // the first local date
    long days = 0;                // the number of local dates
};

// One local date, handed to the writer before its rows.
struct DateSpan {
    DayNumber localDay = 0;
    CivilDate localDate;
    int offsetAtStart = 0;  // seconds east, at the date's local 00:00
    int offsetAtEnd = 0;    // at the next date's 00:00 (differs on the days the clocks change)
};

// RowWriter
//
// Notes:
//  1. Begin, then for every local date of the span in order BeginDate and the
//     date's rows, then End. Rows of a date come in the order of the heading's
//     columns, and within a column in time order; a column without an event on
//     the date has exactly one row, of state Up, Down or None.
//  2. Writers that show times to the minute round the local hours as the
//     classic lines do (SplitHours); the seconds of CSV and JSON are the UT
//     instant truncated to the whole second plus the offset.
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
std::unique_ptr<RowWriter> MakeTableWriter(std::ostream& out);
std::unique_ptr<RowWriter> MakeCsvWriter(std::ostream& out);
std::unique_ptr<RowWriter> MakeJsonWriter(std::ostream& out);
std::unique_ptr<RowWriter> MakeClassicRowWriter(ResultLineSink& out);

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
    std::string localTime;  // HH:MM:SS, empty without an event
    std::string utcOffset;  // +HH:MM or -HH:MM (+HH:MM:SS for a local mean time with seconds)
    std::string ut;         // YYYY-MM-DDTHH:MM:SSZ, empty without an event
};
RowFields FieldsOf(const EventRow& row);

// "YYYY-MM-DD" of a civil date, years of four digits at least, a minus sign before negative ones.
std::string DateText(const CivilDate& date);

// "+HH:MM" of an offset in seconds ("+HH:MM:SS" when it has seconds).
std::string OffsetText(int offsetSeconds);

}  // namespace pe
