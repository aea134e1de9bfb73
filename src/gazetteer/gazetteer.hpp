// Places by name: a gazetteer of cities (name, state, country, coordinates,
// tz zone, population), looked up by a name a person types, and the city
// nearest to a pair of coordinates. Pure lookups: nothing here prints; the
// caller says what was taken.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gazetteer/local_names.hpp"

namespace pe {

// A place of the gazetteer.
struct Place {
    std::string name;         // "Cluj-Napoca", in English
    std::string state;        // the first-level division ("Cluj"), may be empty
    std::string country;      // "Romania"
    std::string countryCode;  // ISO 3166 two letters, "RO"
    std::string zone;         // a zone of the tz database, "Europe/Bucharest"
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive, -180 to 180
    long population = 0;
};

// FoldName
//
// The form in which names are compared: case folded, accents and other marks
// dropped, the few Latin letters that have no decomposition spelt in plain
// letters (ø o, ł l, đ d, æ ae, ...), apostrophes dropped, hyphens and other
// punctuation taken as spaces, runs of spaces made one, none at either end.
//
// Given:
//   text   UTF-8 (invalid sequences are replaced, never read past)
// Returned:
//   the folded text, UTF-8: "São Paulo" "sao paulo", "Cluj-Napoca" "cluj
//   napoca", "Ra’s al Khaymah" "ras al khaymah", "Łódź" "lodz"
std::string FoldName(std::string_view text);

// TypingErrors
//
// Given:
//   a, b    two texts (compared byte by byte)
//   limit   the most errors of interest
// Returned:
//   the typing errors that turn a into b, each an insertion, a deletion, a
//   substitution or a swap of neighbours (the optimal string alignment
//   distance); limit + 1 when there are more than limit
std::size_t TypingErrors(const std::string& a, const std::string& b, std::size_t limit);

// The places, with their names folded once for every lookup, and their
// names in other languages from the catalogues of localeDirectory (none
// when it is empty), loaded at the first lookup that needs them.
class Gazetteer {
public:
    explicit Gazetteer(std::vector<Place> places, std::string localeDirectory = "");

    const std::vector<Place>& Places() const { return places_; }

    struct Folded {
        std::string name, state, country, countryCode;
    };
    const Folded& FoldedOf(std::size_t index) const { return folded_[index]; }

    // The names in other languages, loaded at the first call (once, also
    // when threads ask at the same time).
    const LocalNames& Local() const;

private:
    std::vector<Place> places_;
    std::vector<Folded> folded_;
    struct Lazy {
        std::string directory;
        std::once_flag once;
        LocalNames names;
    };
    std::shared_ptr<Lazy> local_;
};

// LoadGeoNamesGazetteer
//
// Returned:
//   the cities of the GeoNames database that the system's libgeonames holds
//   (some 24,000, population over about 15,000), names in English
//
// Notes:
//  1. The library gives names "in the current language" through the message
//     catalogues; the program never sets a locale, so they stay English
//     whatever the user's LANG. The names in every other language are the
//     gazetteer's Local(), from the same catalogues.
//  2. Loading takes some tens of milliseconds: load once per run, and only
//     when a place is asked for.
Gazetteer LoadGeoNamesGazetteer();

// What a name looked up found.
struct PlaceLookup {
    std::optional<Place> place;      // the most populous place that matched
    std::string localName;           // the name it matched in another language ("München"), or ""
    std::string locale;              // that name's language, the catalogue's locale ("de")
    int others = 0;                  // how many other places matched too
    std::vector<Place> suggestions;  // no match: up to three close places, closest first
};

// LookUpPlace
//
// Given:
//   gazetteer   the places
//   text        a name, optionally followed by a comma and a country or
//               state, or both: "Cluj-Napoca", "Cluj-Napoca,RO",
//               "Paris, France", "Portland, Maine", "Portland, Oregon, US"
// Returned:
//   the match, the count of other matches, or suggestions
//
// Notes:
//  1. Names are compared in the folded form (FoldName): whole, so "York" is
//     not "New York". A name that is no place's English name is looked up
//     among the names in other languages (Gazetteer::Local): "München",
//     "Bucuresti", "Москва" are Munich, Bucharest and Moscow.
//  2. A qualifier matches a place's country code, the words of its country's
//     name, or the words of its state's name, each taken as a whole run of
//     words: "US", "United States", "France", "Maine" (of "State of Maine").
//     "USA" and "UK" are taken as "US" and "GB". Every qualifier must match.
//  3. No match: when the name exists but not with the qualifiers, the
//     suggestions are the places of that name; otherwise the places whose
//     names are a few typing errors away (insertions, deletions,
//     substitutions, swaps of neighbours), or that begin with the name given
//     as whole words; nearer first, then the more populous, none with more
//     than one error beyond the nearest. At most one place per name and
//     country.
PlaceLookup LookUpPlace(const Gazetteer& gazetteer, std::string_view text);

// FindPlaces
//
// Given:
//   gazetteer   the places
//   text        a name or part of one, with qualifiers as LookUpPlace
// Returned:
//   every place whose folded name holds the folded text as whole words
//   ("york": York, New York, West New York), those named exactly first, each
//   group the most populous first; none for an empty text. Where no English
//   name holds the text, the places whose names in other languages do.
std::vector<Place> FindPlaces(const Gazetteer& gazetteer, std::string_view text);

// A place and how far it lies.
struct NearPlace {
    Place place;
    double kilometres = 0;
};

// NearestPlace
//
// Given:
//   gazetteer   the places
//   latitude    degrees, north positive
//   longitude   degrees, east positive
// Returned:
//   the place at the least great-circle distance on a sphere of the Earth's
//   mean radius, 6371.0 km; none when the gazetteer is empty
//
// Notes:
//  1. The central angle by the arctangent of its sine and cosine, well
//     conditioned at every distance (the arccosine of the cosine loses the
//     small ones, the haversine the ones near the antipode).
std::optional<NearPlace> NearestPlace(const Gazetteer& gazetteer, double latitude, double longitude);

}  // namespace pe
