// The checks of the options' combinations, and the defaults that depend on
// what was given (today's date, the span of a chart).
#pragma once

#include "cli/options.hpp"
#include "run/request.hpp"

namespace pe {

// CheckOptions
//
// Given:
//   options     the options as typed (ParseOptions), not --help or --version
// Returned:
//   the request, checked, with its defaults filled in
//
// Notes:
//  1. Throws BadOption for a missing option or a combination the run cannot
//     do, with the one line that says why.
Request CheckOptions(ParsedOptions options);

}  // namespace pe
