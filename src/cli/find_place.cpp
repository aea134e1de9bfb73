/*
 * Turns a lookup in the gazetteer into an aligned text table, or into one line of close names when
 * nothing matches. The cells of all rows, heading included, are collected first, then measured,
 * then padded, because a column's width depends on its longest cell. Nothing is printed here: the
 * caller writes text and message and uses status.
 */
#include "cli/find_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/text.hpp"

namespace pe {

namespace {

constexpr std::size_t Columns = 7;
using Line = std::array<std::string, Columns>;

// The width a terminal gives the text: its characters, not its bytes.
std::size_t Shown(const std::string& text)
{
    // Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so "Zürich", 7 bytes,
    // counts as 6.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

PlaceListing ListPlaces(const Gazetteer& gazetteer, const std::string& text)
{
    PlaceListing listing;
    const std::vector<Place> found = FindPlaces(gazetteer, text);
    if (found.empty()) {
        // A second lookup, made only for its suggestions.
        const PlaceLookup close = LookUpPlace(gazetteer, text);
        listing.message = "--find-place: no place matches '" + text + "'";
        if (!close.suggestions.empty()) {
            listing.message += "; close names: ";
            for (std::size_t i = 0; i < close.suggestions.size(); ++i)
                listing.message += (i > 0 ? ", " : "") + close.suggestions[i].name + ", " +
                                   close.suggestions[i].countryCode;
        }
        listing.status = 1;
        return listing;
    }
    std::vector<Line> lines{{"name", "state", "country", "latitude", "longitude", "zone", "population"}};
    for (const Place& p : found)
        lines.push_back({p.name, p.state, p.country, CoordinateText(p.latitude, Axis::Latitude, DegreeStyle::Typed),
                         CoordinateText(p.longitude, Axis::Longitude, DegreeStyle::Typed),
                         p.zone, std::to_string(p.population)});
    // The heading is measured with the rows, and no cell is wider than its column, so the unsigned
    // subtraction for the pad cannot wrap.
    std::array<std::size_t, Columns> width{};
    for (const Line& line : lines)
        for (std::size_t c = 0; c < Columns; ++c) width[c] = std::max(width[c], Shown(line[c]));
    for (const Line& line : lines) {
        std::string out;
        for (std::size_t c = 0; c < Columns; ++c) {
            // Numbers to the right, words to the left; no blanks after the last column.
            const std::string pad(width[c] - Shown(line[c]), ' ');
            // Latitude, longitude and population by position: these indexes must follow the order
            // of the heading.
            const bool number = c == 3 || c == 4 || c == 6;
            if (c > 0) out += "  ";
            out += number ? pad + line[c] : c + 1 < Columns ? line[c] + pad : line[c];
        }
        listing.text += out + "\n";
    }
    return listing;
}

}  // namespace pe
