// The replies of the web service: a query's rows in the format asked for, or
// the error that refuses it, as status, content type and body.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/text.hpp"
#include "gazetteer/gazetteer.hpp"
#include "run/method_choice.hpp"
#include "server/query_request.hpp"

namespace pe {

struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::string fileName;  // the download's name (Content-Disposition), or "" to show it
    std::vector<std::pair<std::string, std::string>> headers;  // others of this reply: name, value
};

// The run took longer than the server allows one request.
struct TimeLimitReached {};

// A JSON array of strings.
std::string Strings(const std::vector<std::string>& items);

// The most places one reply lists (the count says how many matched).
inline constexpr std::size_t MaxPlacesListed = 20;

// ErrorReply
//
// The reply that refuses a request: {"error": message, "parameter": name}
// (no parameter member when name is empty).
Reply ErrorReply(int status, const std::string& message, const std::string& parameter = "");

// EventsReply
//
// Given:
//   query       a checked query (EventsQueryOf)
//   keepGoing   asked before every local date; throws TimeLimitReached to
//               end the run
// Returned:
//   json: {"site": {"latitude": degrees, "longitude": degrees},
//   "zone": name, "method": name, "start": date, "days": n, "place": the
//   place taken or null, "notes": [what was assumed], "rows": [the JSON
//   Lines objects, long or wide]}; csv, table, almanac, svg, ics: the
//   batch mode's bytes for the same options, with their content type and a
//   file name
//
// Notes:
//  1. A run-time error of the method is a 500 reply with its report.
//  2. sky, when given, is the server's shared sky (MakeSharedSky): the
//     accurate method's geocentric nodes of every request, computed once.
Reply EventsReply(const EventsQuery& query, const std::function<bool()>& keepGoing = {},
                  const std::shared_ptr<NodeStore>& sky = nullptr);

// TonightReply
//
// Given:
//   query       a checked query (TonightQueryOf)
// Returned:
//   json, table: the bytes of --tonight --format json or table for the same
//   options; svg: the night's chart, as --tonight --chart writes it; with
//   their content type, and a file name for the table and the chart
//
// Notes:
//  1. A run-time error of the method is a 500 reply with its report.
Reply TonightReply(const TonightQuery& query);

// PhenomenaReply
//
// Given:
//   query       a checked query (PhenomenaQueryOf)
// Returned:
//   the bytes of --phenomena --format json, table, csv or ics for the same
//   options, the format's content type (the table, CSV and calendar as a
//   download)
Reply PhenomenaReply(const PhenomenaQuery& query);

// PlacesReply
//
// Given:
//   gazetteer   the places
//   text        a name or part of one, with a country or state after commas
// Returned:
//   {"query": text, "count": n, "places": [up to MaxPlacesListed of
//   FindPlaces' matches: name, state, country, country_code, latitude and
//   longitude in degrees, zone, population]}, and when none matched
//   "message": the command line's words with close names; 400 for a text
//   with no name
Reply PlacesReply(const Gazetteer& gazetteer, const std::string& text);

// The base of the download's name: "planet-events-2026-12-24-31d".
std::string DownloadName(const Request& request);

}  // namespace pe
