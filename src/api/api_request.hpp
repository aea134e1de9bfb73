// A query of the library as the command line's options, checked by the
// command line's parser and checks; the conversions between the library's
// values and the program's.
#pragma once

#include <string>
#include <vector>

#include "common/events.hpp"
#include "gazetteer/gazetteer.hpp"
#include "planet_events/planet_events.hpp"
#include "run/request.hpp"

namespace pe {

// ArgumentsOf
//
// Given:
//   query   a query of Events or Tonight
// Returned:
//   the command line's arguments that say the same ("--planet=sun,moon",
//   "--format=csv", "--tonight=2027-03-15", ...)
//
// Notes:
//  1. Throws planet_events::BadQuery for what the options cannot say: a year
//     beside a start, days or an end.
std::vector<std::string> ArgumentsOf(const planet_events::Query& query);
std::vector<std::string> ArgumentsOf(const planet_events::NightQuery& query);

// CheckedRequest
//
// Given:
//   args   the command line's arguments
// Returned:
//   the checked request of one thread, as the program's batch run builds it
//
// Notes:
//  1. Throws planet_events::BadQuery with the command line's message.
Request CheckedRequest(const std::vector<std::string>& args);

// The places of the process, loaded at the first call (safe from several
// threads) and never changed.
const Gazetteer& ProcessGazetteer();

// The library's date of a day number, and of the program's civil date.
planet_events::Date DateOf(const CivilDate& date);

// Seconds after 1970-01-01 00:00 UTC of a UT instant.
double UnixSeconds(const UtInstant& ut);

// The library's heading of a request and the names its run gave the zone
// and the method.
planet_events::Heading HeadingOf(const Request& request, const std::string& zoneName, const std::string& methodName);

}  // namespace pe
