// The year's phenomena by their row: each quantity of SearchKind::Listed is
// one search (seasons, apsides, the planets against the Sun, appulses,
// eclipses, transits) whose results become listed phenomena.
#pragma once

#include <vector>

#include "accurate/place_cache.hpp"
#include "accurate/topocentric.hpp"
#include "common/listed_phenomena.hpp"

namespace pe {

// What the lists take besides the span.
struct ListOptions {
    double maxSeparationDegrees = 5;  // appulses wider than this are left out
    BodySet partners = BodySet::Of({Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn,
                                    Body::Uranus, Body::Neptune, Body::Moon});  // an appulse's other bodies
};

// FindListedFamily
//
// Given:
//   cache     the run's place cache
//   site      the observer (eclipses and transits: the altitudes, the local
//             circumstances)
//   quantity  a Listed row's quantity
//   body      one of its rows' owners
//   t0, t1    the span, UT days from JD 2451545.0
//   options   the appulses' separation and partners
// Returned:
//   every phenomenon of the quantity's rows for the body in [t0, t1), in
//   time order: the four seasons together, both apsides, an inner planet's
//   two conjunctions, both stations, ...
//
// Notes:
//  1. An appulse is listed once: the Moon's with a planet under the Moon,
//     two planets' under the inner one, so a list of several bodies has no
//     pair twice.
//  2. Throws std::invalid_argument for a quantity without a list (None,
//     MoonElongation).
std::vector<ListedPhenomenon> FindListedFamily(PlaceCache& cache, const ObserverGeometry& site, Quantity quantity,
                                               Body body, double t0, double t1, const ListOptions& options = {});

}  // namespace pe
