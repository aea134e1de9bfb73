// The run of --tonight: one night's sky for an observer, as a table or JSON.
#pragma once

#include "common/night_sky.hpp"
#include "output/night_writer.hpp"
#include "run/request.hpp"

namespace pe {

// One night searched and dated, with the heading its writers take.
struct Tonight {
    NightHeading heading;
    NightSky night;
};

// SearchTonight
//
// Given:
//   request   a checked --tonight request: the site, its zone, the date
//             (start), the sky options and the window's altitudes
// Returned:
//   the night in the zone's clock and its heading, for the table, the JSON
//   and the chart (what RunTonight writes, for a front end that keeps the
//   text itself)
//
// Notes:
//  1. Errors of the method (RunTimeError) are passed on.
Tonight SearchTonight(const Request& request);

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
