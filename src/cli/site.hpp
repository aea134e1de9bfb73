// The site and its zone from the options: a place by name, degrees with
// hemisphere letters, or the classic latitude and hours; the zone the site
// brings when none is given, and the one-line notes of what was assumed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/text.hpp"
#include "gazetteer/gazetteer.hpp"
#include "run/request.hpp"

namespace pe {

// ParseDegrees
//
// Given:
//   option   the option's name, for the message ("--lat")
//   axis     latitude (-90 to 90, N or S) or longitude (-180 to 180, E or W)
//   value    a decimal number of degrees, signed or followed by its
//            hemisphere letter (either case): "44.43N", "33.9S", "-74.0",
//            "26.1E"
// Returned:
//   degrees, north and east positive
//
// Notes:
//  1. A sign and a letter together ("-33.9S") are refused: which one was
//     meant cannot be told. The letter of the other axis is refused too.
//  2. Throws BadOption naming the option and what it expected.
double ParseDegrees(const char* option, Axis axis, const std::string& value);

// What the options said of the site and the zone.
struct SiteOptions {
    bool latitude = false, longitude = false;  // the classic --latitude (degrees), --longitude (hours)
    std::optional<double> lat, lon;             // --lat, --lon in degrees
    std::optional<std::string> place;           // --place as typed
    bool zone = false, tz = false;              // --zone, --tz
};

// The gazetteer, loaded when first asked for (most runs never need it).
using GazetteerSource = std::function<const Gazetteer&()>;

// ResolveSite
//
// Given:
//   given      what the options said of the site and the zone
//   request    the request, its site and zone as the options set them (the
//              classic defaults where none was given)
//   gazetteer  the places, for --place and the zone of a site in degrees
// Returned:
//   request    the site (latitude degrees, longitude hours), the tz zone a
//              place or the nearest place brings, siteName, and the notes
//              of what was assumed
//
// Notes:
//  1. One family of site options: --place, or --lat and --lon (both), or the
//     classic --latitude and --longitude; mixing them throws BadOption.
//  2. --place takes the most populous match and its zone; a note says which
//     place was taken when others matched too. No match throws BadOption
//     with up to three close names.
//  3. --lat/--lon without --zone or --tz take the zone of the nearest place,
//     and a note says which.
//  4. The classic options keep the classic default zone (UT+2) and site
//     (Bucharest); a run given one of site and zone without the other is
//     told in a note what it assumed for the other.
void ResolveSite(const SiteOptions& given, Request& request, const GazetteerSource& gazetteer);

// PlaceLine
//
// Given:
//   place   a place of the gazetteer
// Returned:
//   "Cluj-Napoca, Cluj, Romania (46.7667N 23.6000E, Europe/Bucharest)": its
//   name, state (when it differs from the name), country, coordinates and zone
std::string PlaceLine(const Place& place);

}  // namespace pe
