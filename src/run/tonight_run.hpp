// The run of --tonight: one night's sky for an observer, as a table or JSON.
#pragma once

#include "run/request.hpp"

namespace pe {

// RunTonight
//
// Given:
//   request   a checked --tonight request: the site, its zone, the date
//             (start), the sky options, the window's altitudes, the format
//             and the output file
// Returned:
//   the exit status, as RunRequest's
int RunTonight(const Request& request);

}  // namespace pe
