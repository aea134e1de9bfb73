// The writers of --tonight: the night's sky as a table for people and as JSON.
#pragma once

#include <ostream>
#include <string>

#include "common/night_sky.hpp"

namespace pe {

// What the night's writers say about the site.
struct NightHeading {
    long double latitude = 0;   // degrees, north positive
    long double longitude = 0;  // degrees, east positive
    std::string zoneName;
    std::string siteName;       // the place's name ("Bucharest, Romania"), or ""
    std::string date;           // the evening's local date, "YYYY-MM-DD"
};

// WriteNightTable
//
// The night for people: the Sun's and the Moon's events in time order, then
// one line per planet with a window (by its start), then the planets without
// one and why. Times are local, HH:MM.
void WriteNightTable(const NightHeading& heading, const NightSky& night, std::ostream& out);

// WriteNightJson
//
// The night as one JSON object: "site", "date", "night" (start, end, the
// polar flags), "sun" (its eight events), "moon", "planets" (each with its
// events, its window or null and the reason, altitude, elongation and
// magnitude). A missing instant is null; an instant is an object with
// "local" (HH:MM), "date" and "ut".
void WriteNightJson(const NightHeading& heading, const NightSky& night, std::ostream& out);

}  // namespace pe
