#include "server/query_request.hpp"

#include <algorithm>
#include <cctype>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/options.hpp"
#include "cli/values.hpp"
#include "run/table_batch.hpp"

namespace pe {

namespace {

// The options that take a comma-separated list: the check boxes of a form
// send one item each.
constexpr const char* Lists[] = {"planet", "event", "phenomena"};

template <std::size_t N>
bool Among(const std::string& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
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

using Values = std::map<std::string, std::string>;

// The option a check's message is about: of the options it names
// ("--horizon, --elevation: ..."), the first the query gave, else the first.
std::string ParameterOf(const std::string& message, const Values& given)
{
    std::string first;
    for (std::size_t at = message.find("--"); at != std::string::npos; at = message.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < message.size() &&
               (std::islower(static_cast<unsigned char>(message[end])) || message[end] == '-'))
            ++end;
        const std::string name = message.substr(at + 2, end - at - 2);
        if (name.empty()) continue;
        if (given.count(name)) return name;
        if (first.empty()) first = name;
        at = end - 2;
    }
    return first;
}

// The format of a value among the formats served where `served` says;
// blank is json.
OutputFormat FormatOf(const std::string& value, unsigned served)
{
    if (value.empty()) return OutputFormat::Json;
    const std::optional<OutputFormat> format = FormatOfName(value);
    if (format && (FormatRowOf(*format).served & served)) return *format;
    const std::string names = FormatNames([served](const FormatRow& f) { return (f.served & served) != 0; },
                                          OutputFormat::Json);
    throw BadParameter{"format: expected " + names, "format"};
}

// Whether an endpoint takes a parameter: an option whose row gives it a role
// there.
bool Accepted(const std::string& name, ServerRole OptionRow::*role)
{
    const OptionRow* row = FindOption(name);
    return row != nullptr && row->*role != ServerRole::Unknown;
}

// The parameters of a query by name: unknown ones refused, empty ones
// dropped, lists joined, of the others the last; and the format.
Values ValuesOf(const QueryParams& params, ServerRole OptionRow::*role, unsigned served, OutputFormat& format)
{
    Values values;
    format = OutputFormat::Json;
    for (const auto& [name, value] : params) {
        if (name == "format") {
            format = FormatOf(value, served);
            continue;
        }
        if (!Accepted(name, role)) throw BadParameter{"unknown parameter '" + name + "'", name};
        if (value.empty()) continue;
        std::string& kept = values[name];
        if (Among(name, Lists) && !kept.empty()) kept += "," + value;
        else kept = value;
    }
    return values;
}

// The options of the values, each through its command line row.
void Apply(const Values& values, ParsedOptions& options)
{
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
}

Request Checked(ParsedOptions options, const Values& values, const GazetteerSource& gazetteer)
{
    try {
        return CheckOptions(std::move(options), gazetteer);
    } catch (const BadOption& bad) {
        throw BadParameter{bad.message, ParameterOf(bad.message, values)};
    }
}

ParsedOptions ServerDefaults()
{
    ParsedOptions options = DefaultOptions();
    options.request.jobs = 1;  // the server's pool runs the requests side by side
    return options;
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
    EventsQuery query;
    const Values values = ValuesOf(params, &OptionRow::events, ServedForEvents, query.format);
    ParsedOptions options = ServerDefaults();
    if (query.format == OutputFormat::Svg) {
        options.request.chart = "-";  // a chart run: the writer is the server's, no file is opened
    } else {
        // A table run of the format's writer, to the reply (the JSON object
        // holds the JSON Lines objects).
        options.request.format = query.format;
        options.formatGiven = true;
    }
    Apply(values, options);
    if (options.daysGiven && options.request.days > MaxQueryCells) throw CapExceeded(options.request.days, 1);
    query.request = Checked(std::move(options), values, gazetteer);
    const long columns = static_cast<long>(TableBatchOf(query.request).heading.columns.size());
    query.cells = query.request.days * columns;
    if (query.cells > MaxQueryCells) throw CapExceeded(query.request.days, columns);
    return query;
}

TonightQuery TonightQueryOf(const QueryParams& params, const GazetteerSource& gazetteer)
{
    TonightQuery query;
    const Values values = ValuesOf(params, &OptionRow::tonight, ServedForTonight, query.format);
    ParsedOptions options = ServerDefaults();
    options.request.tonight = true;
    if (query.format == OutputFormat::Svg) {
        options.request.chart = "-";  // the night's chart alone, as --tonight --chart
    } else {
        options.request.format = query.format;
        options.formatGiven = true;
    }
    Apply(values, options);
    try {
        query.request = Checked(std::move(options), values, gazetteer);
    } catch (BadParameter& bad) {
        // "--tonight: ..." is the endpoint's own refusal: of the method when
        // the method is refused, else of the date (out of the method's years).
        if (bad.parameter == "tonight")
            bad.parameter = bad.message.find("needs the accurate method") != std::string::npos ? "method" : "start";
        throw;
    }
    return query;
}

PhenomenaQuery PhenomenaQueryOf(const QueryParams& params, const GazetteerSource& gazetteer)
{
    PhenomenaQuery query;
    const Values values = ValuesOf(params, &OptionRow::phenomena, ServedForEvents, query.format);
    ParsedOptions options = ServerDefaults();
    options.request.phenomena = true;
    options.request.listed = ParseListed("all");
    options.request.format = query.format;
    options.formatGiven = true;
    Apply(values, options);
    try {
        query.request = Checked(std::move(options), values, gazetteer);
    } catch (BadParameter& bad) {
        // "--phenomena: ..." is the endpoint's own refusal: of the method or of the dates.
        if (bad.parameter == "phenomena")
            bad.parameter = bad.message.find("needs the accurate method") != std::string::npos ? "method"
                            : bad.message.find("--format") != std::string::npos   ? "format"
                                                                                  : "start";
        throw;
    }
    if (query.request.days > MaxPhenomenaDays)
        throw BadParameter{"days: at most " + std::to_string(MaxPhenomenaDays) + " dates of the year's phenomena in one "
                           "request (asked " + std::to_string(query.request.days) + ")",
                           "days"};
    return query;
}

}  // namespace pe
