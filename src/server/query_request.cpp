#include "server/query_request.hpp"

#include <algorithm>
#include <cctype>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/options.hpp"
#include "run/table_batch.hpp"

namespace pe {

namespace {

// The batch options a query may give, by their long names.
constexpr const char* Accepted[] = {"planet", "event", "start", "days", "end",    "place", "lat",   "lon",
                                    "latitude", "longitude", "zone", "tz", "method", "width", "layout"};
constexpr const char* Lists[] = {"planet", "event"};

bool Among(const std::string& name, const char* const* begin, const char* const* end)
{
    return std::any_of(begin, end, [&](const char* n) { return name == n; });
}

// A zone's name of the tz database ("Europe/Bucharest", "Etc/GMT+2"), not a
// path: the zone is read from the database's file of that name.
bool IsZoneName(const std::string& name)
{
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '+' || c == '-' || c == '/';
    });
}

// The option a check's message is about: "--method accurate: ..." is method's.
std::string ParameterOf(const std::string& message)
{
    if (message.compare(0, 2, "--") != 0) return "";
    std::size_t end = 2;
    while (end < message.size() && std::islower(static_cast<unsigned char>(message[end]))) ++end;
    return message.substr(2, end - 2);
}

ReplyFormat FormatOf(const std::string& value)
{
    if (value.empty() || value == "json") return ReplyFormat::Json;
    if (value == "csv") return ReplyFormat::Csv;
    if (value == "table") return ReplyFormat::Table;
    if (value == "almanac") return ReplyFormat::Almanac;
    if (value == "svg") return ReplyFormat::Svg;
    throw BadParameter{"format: expected json, csv, table, almanac or svg", "format"};
}

BadParameter CapExceeded(long days, long columns)
{
    return BadParameter{"days: at most " + std::to_string(MaxQueryCells) + " dates x columns in one request (asked " +
                            std::to_string(days) + " dates x " + std::to_string(columns) + " columns)",
                        "days"};
}

}  // namespace

EventsQuery EventsQueryOf(const QueryParams& params, const GazetteerSource& gazetteer)
{
    std::map<std::string, std::string> values;
    EventsQuery query;
    for (const auto& [name, value] : params) {
        if (name == "format") {
            query.format = FormatOf(value);
            continue;
        }
        if (!Among(name, std::begin(Accepted), std::end(Accepted)))
            throw BadParameter{"unknown parameter '" + name + "'", name};
        if (value.empty()) continue;
        std::string& kept = values[name];
        if (Among(name, std::begin(Lists), std::end(Lists)) && !kept.empty()) kept += "," + value;
        else kept = value;
    }

    ParsedOptions options = DefaultOptions();
    options.request.jobs = 1;  // the server's pool runs the requests side by side
    if (query.format == ReplyFormat::Svg) {
        options.request.chart = "-";  // a chart run: the writer is the server's, no file is opened
    } else {
        // A table run of the format's writer, to the reply (the JSON object
        // holds the JSON Lines objects).
        constexpr OutputFormat formats[] = {OutputFormat::Json, OutputFormat::Csv, OutputFormat::Table,
                                            OutputFormat::Almanac};
        options.request.format = formats[static_cast<int>(query.format)];
        options.formatGiven = true;
    }
    for (const OptionRow& row : OptionTable()) {
        const auto given = values.find(row.name);
        if (given == values.end()) continue;
        if (given->first == "tz" && !IsZoneName(given->second))
            throw BadParameter{"--tz: no zone '" + given->second + "' in the tz database", "tz"};
        try {
            row.apply(options, given->second);
        } catch (const BadOption& bad) {
            throw BadParameter{bad.message, row.name};
        }
    }
    if (options.daysGiven && options.request.days > MaxQueryCells) throw CapExceeded(options.request.days, 1);
    try {
        query.request = CheckOptions(std::move(options), gazetteer);
    } catch (const BadOption& bad) {
        throw BadParameter{bad.message, ParameterOf(bad.message)};
    }
    const long columns = static_cast<long>(TableBatchOf(query.request).heading.columns.size());
    query.cells = query.request.days * columns;
    if (query.cells > MaxQueryCells) throw CapExceeded(query.request.days, columns);
    return query;
}

}  // namespace pe
