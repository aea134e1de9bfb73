// A query of the web service as a batch request: the parameters are the
// batch options' long names, checked by the command line's own parsers and
// checks, so a bad one is refused in the same words.
#pragma once

#include <map>
#include <string>

#include "cli/site.hpp"
#include "run/request.hpp"

namespace pe {

// The parameters of a query (ParseQuery): a name may come more than once
// (check boxes), its values in the order given.
using QueryParams = std::multimap<std::string, std::string>;

// A bad parameter: the command line's message, and the parameter's name.
struct BadParameter {
    std::string message;
    std::string parameter;
};

// A query of /api/tonight: a checked --tonight request and its format (a
// format served for the night: json, table, or svg for the night's chart).
struct TonightQuery {
    Request request;
    OutputFormat format = OutputFormat::Json;
};

// A query of /api/phenomena: a checked --phenomena request and its format.
struct PhenomenaQuery {
    Request request;
    OutputFormat format = OutputFormat::Json;
};

// A query of /api/events: a checked request and its format (a format served
// for events).
struct EventsQuery {
    Request request;
    OutputFormat format = OutputFormat::Json;
    long cells = 0;  // dates x columns
};

// The most dates x columns one request may ask for: ten years of one column,
// or a year of every body and phenomenon twice over. A run of that size
// takes well under a second with either method on one thread.
inline constexpr long MaxQueryCells = 36600;

// EventsQueryOf
//
// Given:
//   params      the query's parameters: the batch options that the option
//               table gives a role for events (OptionRow::events), by their
//               long names, and format (json, the default, or another
//               format the formats' table serves for events)
//   gazetteer   the places, for place and a site in degrees without a zone
// Returned:
//   the checked request (one job, no files), its format and size
//
// Notes:
//  1. Throws BadParameter for an unknown parameter, a bad value or a
//     combination the run cannot do, with the command line's message; a span
//     of more than MaxQueryCells dates x columns is refused with the cap.
//  2. A parameter given more than once: the lists (planet, event) are
//     joined, as check boxes of a form send them; of the others the last
//     counts, as on the command line. An empty value is no value, as an
//     empty field of a form.
//  3. The options that name files or steer the process (output, chart, dir,
//     jobs, quiet, sites; find-place is /api/places) are no parameters:
//     the server never reads or writes a file named by a request. A tz name
//     is looked up only when it is a zone's name (letters, digits, _ + - and
//     /, no dot), never a path.
//  4. The parameter of a refusal is the first option its message names
//     that the query gave ("--horizon, --elevation, ...: need --method
//     accurate" is elevation's when elevation was given), or else the first
//     it names.
EventsQuery EventsQueryOf(const QueryParams& params, const GazetteerSource& gazetteer);

// TonightQueryOf
//
// Given:
//   params      the query's parameters: the batch options that the option
//               table gives a role for the night (OptionRow::tonight), as
//               with --tonight (start is the evening's date; blank: today
//               in the site's zone), and format (json, the default, or
//               another format served for the night: table; svg, the
//               night's chart)
//   gazetteer   the places
// Returned:
//   the checked --tonight request and its format
//
// Notes:
//  1. As EventsQueryOf's notes 1-4; planet, event, days and end are taken
//     (ServerRole::Checked) so that the command line's refusal of them with
//     --tonight is the reply.
TonightQuery TonightQueryOf(const QueryParams& params, const GazetteerSource& gazetteer);

// The most dates of one /api/phenomena query: ten years (a year's list
// takes about half a second).
inline constexpr long MaxPhenomenaDays = 3660;

// PhenomenaQueryOf
//
// Given:
//   params      the query's parameters: those to which the option table
//               gives a role for the year's phenomena (OptionRow::phenomena),
//               as with --phenomena (phenomena: the list, blank all; year,
//               or start with days or end; the site; planet); format json
//               (blank), table, csv or ics
//   gazetteer   the places, for place
// Returned:
//   the checked --phenomena request and its format
//
// Notes:
//  1. Throws BadParameter with the command line's message, naming the
//     parameter; past MaxPhenomenaDays dates, naming days.
PhenomenaQuery PhenomenaQueryOf(const QueryParams& params, const GazetteerSource& gazetteer);

}  // namespace pe
