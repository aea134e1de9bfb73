// The run of --phenomena: the year's phenomena at a site, dated in its
// clock, as a table, CSV, JSON or iCalendar.
#pragma once

#include <vector>

#include "common/listed_phenomena.hpp"
#include "output/phenomena_writer.hpp"
#include "run/request.hpp"

namespace pe {

// The phenomena of a run and the heading its writers take.
struct PhenomenaList {
    PhenomenaHeading heading;
    std::vector<ListedPhenomenon> list;  // in time order
};

// SearchPhenomena
//
// Given:
//   request   a checked --phenomena request: the site, its zone, the dates
//             (start, days), the bodies, the phenomena (listed), the sky
//             options, the appulses' separation
// Returned:
//   every phenomenon asked for of every body asked for whose instant falls
//   on the dates by the site's clock, each instant and contact dated there
//
// Notes:
//  1. Each search runs once for all its rows (the four seasons, both
//     apsides, both stations of a planet), its results kept for the rows
//     asked for.
//  2. Appulses pair the bodies asked for among themselves.
PhenomenaList SearchPhenomena(const Request& request);

// RunPhenomena
//
// Given:
//   request   as SearchPhenomena takes it, with the format and the output file
// Returned:
//   the exit status, as RunRequest's
int RunPhenomena(const Request& request);

}  // namespace pe
