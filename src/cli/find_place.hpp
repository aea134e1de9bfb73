// --find-place: the places of the gazetteer that match a text, as a table.
#pragma once

#include <string>

#include "gazetteer/gazetteer.hpp"

namespace pe {

// What --find-place shows.
struct PlaceListing {
    std::string text;     // the table for standard output, "" when nothing matched
    std::string message;  // the one line for standard error when nothing matched, else ""
    int status = 0;       // 0, or 1 when nothing matched (as a search that finds nothing)
};

// ListPlaces
//
// Given:
//   gazetteer   the places
//   text        a name or part of one, with a country or state after commas
// Returned:
//   the matches of FindPlaces, a heading line and one line each, in columns:
//   name, state, country, latitude and longitude in degrees with their
//   hemisphere letters (as --lat and --lon take them), zone, population;
//   or, when none matched, the message with up to three close names
PlaceListing ListPlaces(const Gazetteer& gazetteer, const std::string& text);

}  // namespace pe
