// The checks of the options' combinations, and the defaults that depend on
// what was given (today's date, the span of a chart).
#pragma once

#include "cli/options.hpp"
#include "cli/site.hpp"
#include "run/request.hpp"

namespace pe {

// CheckOptions
//
// Given:
//   options     the options as typed (ParseOptions), not --help or --version
//   gazetteer   the places, for --place and a site in degrees without a zone
// Returned:
//   the request, checked, with its defaults filled in and its notes of what
//   was assumed
//
// Notes:
//  1. Throws BadOption for a missing option or a combination the run cannot
//     do, with the one line that says why.
//  2. The method is the accurate one for the tables and the chart unless
//     --method says otherwise; the classic format keeps the classic method.
//  3. --end gives the last date, inclusive, instead of --days.
Request CheckOptions(ParsedOptions options, const GazetteerSource& gazetteer);

}  // namespace pe
