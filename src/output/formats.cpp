/*
 * Ties each output format to its functions and properties through one constant table, which the
 * lookups at the end read. Small adapter functions give the separate writer factories one common
 * signature, so that the table can hold them as plain function pointers. Two compile-time checks
 * prove that the table is as long as the enumeration and in its order; FormatRowOf depends on
 * both, since it uses the enumeration value as the index. MakeFormatWriter goes through that
 * lookup and then calls the row's pointer, while FormatOfName searches by name instead.
 */
#include "output/formats.hpp"

#include <iterator>
#include <stdexcept>

#include "output/night_chart.hpp"

namespace pe {

namespace {

// Each adapter passes on just the options its writer uses; here the layout, stamp and precision
// are dropped.
std::unique_ptr<RowWriter> Table(std::ostream& out, const WriterOptions& o) { return MakeTableWriter(out, o.width); }
std::unique_ptr<RowWriter> Csv(std::ostream& out, const WriterOptions& o)
{
    return o.layout == Layout::Wide ? MakeWideCsvWriter(out, o.precision) : MakeCsvWriter(out, o.precision);
}
std::unique_ptr<RowWriter> Json(std::ostream& out, const WriterOptions& o)
{
    return MakeJsonDocumentWriter(out, o.layout == Layout::Wide, o.precision);
}
std::unique_ptr<RowWriter> Jsonl(std::ostream& out, const WriterOptions& o)
{
    return o.layout == Layout::Wide ? MakeWideJsonWriter(out, o.precision) : MakeJsonWriter(out, o.precision);
}
std::unique_ptr<RowWriter> Almanac(std::ostream& out, const WriterOptions&) { return MakeAlmanacWriter(out); }
std::unique_ptr<RowWriter> Ics(std::ostream& out, const WriterOptions& o) { return MakeIcsWriter(out, o.stamp); }

void NightChart(const NightHeading& heading, const NightSky& night, std::ostream& out)
{
    // The SVG is built whole as text before anything reaches the stream.
    out << NightChartSvg(heading, night);
}

constexpr unsigned Both = ServedForEvents | ServedForTonight;

// One row per format, in the order of the enumeration. A new format is a
// value of the enumeration, its row here and its writer.
//   format, name, make, night, phenomena, option, layouts, width, precision,
//   streamsByDate, contentType, fileSuffix, download, served
constexpr FormatRow Rows[] = {
    {OutputFormat::Classic, "classic", nullptr, nullptr, nullptr, true, false, false, false, false, "", "", false,
     NotServed},
    {OutputFormat::Table, "table", Table, WriteNightTable, WritePhenomenaTable, true, false, true, false, false,
     "text/plain; charset=utf-8", ".txt", true, Both},
    {OutputFormat::Csv, "csv", Csv, nullptr, WritePhenomenaCsv, true, true, false, true, true, "text/csv; charset=utf-8",
     ".csv", true, ServedForEvents},
    {OutputFormat::Json, "json", Json, WriteNightJson, WritePhenomenaJson, true, true, false, true, false,
     "application/json", ".json", false, Both},
    {OutputFormat::Jsonl, "jsonl", Jsonl, nullptr, nullptr, true, true, false, true, true, "application/jsonl",
     ".jsonl", true, ServedForEvents},
    {OutputFormat::Almanac, "almanac", Almanac, nullptr, nullptr, true, false, false, false, false,
     "text/plain; charset=utf-8", "-almanac.txt", true, ServedForEvents},
    {OutputFormat::Ics, "ics", Ics, nullptr, WritePhenomenaIcs, true, false, false, false, false,
     "text/calendar; charset=utf-8", ".ics", true, ServedForEvents},
    {OutputFormat::Svg, "svg", nullptr, NightChart, nullptr, false, false, false, false, false, "image/svg+xml", ".svg",
     true, Both},
};

// The number of formats of the enumeration, counted by a switch that names
// each: a format added to the enumeration and not here fails to build
// (-Werror=switch), and one named here without its row fails the check of
// FormatTable's size below.
constexpr std::size_t FormatCount()
{
    std::size_t n = 0;
    // The loop has no bound of its own: a named value reaches continue, and the first value
    // without a case falls out of the switch to the return. With Classic as 0 and Svg as 7, i = 8
    // ends it and n is 8. The values must therefore run from 0 without gaps.
    for (int i = 0;; ++i) {
        switch (static_cast<OutputFormat>(i)) {
        case OutputFormat::Classic:
        case OutputFormat::Table:
        case OutputFormat::Csv:
        case OutputFormat::Json:
        case OutputFormat::Jsonl:
        case OutputFormat::Almanac:
        case OutputFormat::Ics:
        case OutputFormat::Svg: ++n; continue;
        }
        return n;
    }
}

static_assert(std::size(Rows) == FormatCount(), "every format of the enumeration has its row");

constexpr bool InEnumerationOrder()
{
    // Order alone would not reveal a missing last row, which is why the size is checked as well.
    // Two swapped rows would make FormatRowOf return the wrong format's row.
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].format) != i) return false;
    return true;
}
static_assert(InEnumerationOrder(), "one row per format, in the order of the enumeration");

}  // namespace

FormatRows FormatTable() { return {Rows, std::size(Rows)}; }

const FormatRow& FormatRowOf(OutputFormat format)
{
    // A negative value becomes a huge unsigned one, so the single comparison below rejects both
    // ends.
    const auto i = static_cast<std::size_t>(format);
    if (i >= std::size(Rows)) throw std::logic_error("a format without its row");
    return Rows[i];
}

std::optional<OutputFormat> FormatOfName(std::string_view name)
{
    // The match is exact and case-sensitive, and it also finds rows whose option is false, such as
    // svg; callers that care must test the flag.
    for (const FormatRow& row : Rows)
        if (name == row.name) return row.format;
    return std::nullopt;
}

std::string FormatNames(const std::function<bool(const FormatRow&)>& keep, std::optional<OutputFormat> first)
{
    std::vector<std::string_view> names;
    // This name is listed without asking keep. The loop then skips it to avoid a duplicate; an
    // empty first equals no format, so nothing is skipped.
    if (first) names.push_back(FormatRowOf(*first).name);
    for (const FormatRow& row : Rows)
        if (keep(row) && row.format != first) names.push_back(row.name);
    std::string list;
    // Testing i == 0 first keeps a lone name free of " or ". Three names get "", ", " and " or "
    // in front; no names give an empty string.
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return list;
}

std::unique_ptr<RowWriter> MakeFormatWriter(OutputFormat format, std::ostream& out, const WriterOptions& options)
{
    const FormatRow& row = FormatRowOf(format);
    // Classic and Svg have a null make, and calling through it would be undefined behaviour.
    if (row.make == nullptr) throw std::logic_error("the format " + std::string(row.name) + " has no row writer");
    return row.make(out, options);
}

}  // namespace pe
