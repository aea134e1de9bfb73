// The formats: one row per format with all that it means (its name, its
// writer, the options it takes, how it is run and served). The command
// line's parser and checks, the run and the web service read the rows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/night_writer.hpp"
#include "output/phenomena_writer.hpp"
#include "output/row_writer.hpp"

namespace pe {

// The formats of a run, one row each in FormatTable().
//   Classic  the result lines of the dialog and the result file
//   Svg      the chart alone, without a table (--chart FILE alone, the
//            service's format=svg)
//   Json     one JSON document of the run; Jsonl its rows as JSON Lines
enum class OutputFormat { Classic, Table, Csv, Json, Jsonl, Almanac, Ics, Svg };

// The layout of the formats that have two: a row per event (Long) or per
// date (Wide).
enum class Layout { Long, Wide };

// What a format's writer is made with besides its stream.
struct WriterOptions {
    Layout layout = Layout::Long;    // a format with layouts
    int width = DefaultTableWidth;   // a format that takes a width: the widest line
    long long stamp = 0;             // the run's moment, seconds after 1970-01-01 00:00 UTC (ics)
    Precision precision = Precision::Seconds;  // csv, json: the instants' last digit
};

// Where a format is served by the web service.
enum ServedBy : unsigned { NotServed = 0, ServedForEvents = 1, ServedForTonight = 2 };

// One format.
//   name          --format's word and the service's format=
//   make          the writer of a table run's rows, or null (the classic
//                 lines go to their sink; the chart is made by the run)
//   night         the writer of --tonight's night, or null for none
//   phenomena     the writer of --phenomena's list, or null for none
//   option        whether --format takes the name (the chart's is --chart)
//   layouts       whether it takes --layout (long, wide)
//   width         whether it takes --width
//   precision     whether it takes --precision (it writes each instant's
//                 seconds)
//   streamsByDate whether in the long layout a date's bytes depend on that
//                 date alone, so that the dates can be formatted on the
//                 worker threads
//   contentType   the web service's Content-Type, "" when not served
//   fileSuffix    the end of a download's name (".csv")
//   download      whether the service sends it as a download (a file name)
//   served        ServedBy flags
struct FormatRow {
    OutputFormat format;
    std::string_view name;
    std::unique_ptr<RowWriter> (*make)(std::ostream& out, const WriterOptions& options);
    void (*night)(const NightHeading& heading, const NightSky& night, std::ostream& out);
    void (*phenomena)(const PhenomenaHeading& heading, const std::vector<ListedPhenomenon>& list, std::ostream& out);
    bool option;
    bool layouts;
    bool width;
    bool precision;
    bool streamsByDate;
    std::string_view contentType;
    std::string_view fileSuffix;
    bool download;
    unsigned served;
};

// The rows of every format, in the order of the enumeration.
struct FormatRows {
    const FormatRow* first;
    std::size_t count;
    const FormatRow* begin() const { return first; }
    const FormatRow* end() const { return first + count; }
};
FormatRows FormatTable();

// The row of a format.
const FormatRow& FormatRowOf(OutputFormat format);

// The format of a name (lower case), if any.
std::optional<OutputFormat> FormatOfName(std::string_view name);

// The names of the formats whose rows pass keep, in the table's order
// (first, when given, ahead of the others), joined as a list is written:
// "table, csv or json".
std::string FormatNames(const std::function<bool(const FormatRow&)>& keep,
                        std::optional<OutputFormat> first = std::nullopt);

// MakeFormatWriter
//
// The writer of a format's rows to out.
//
// Notes:
//  1. Throws std::logic_error for a format without a row writer (classic,
//     svg): the run writes those itself.
std::unique_ptr<RowWriter> MakeFormatWriter(OutputFormat format, std::ostream& out, const WriterOptions& options);

}  // namespace pe
