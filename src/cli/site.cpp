/*
 * Turns what was typed about the observing site into the coordinates, zone, site name and notes of
 * a Request. ParseDegrees handles one value by itself and gives signed degrees. ResolveSite works
 * on the set of options: it refuses mixed or half-given ones first, then follows a single branch
 * for a named place, a pair of degrees or the classic options. The gazetteer is fetched inside the
 * branches that need it, and bad input leaves either function as a BadOption.
 */
#include "cli/site.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/bad_option.hpp"
#include "cli/option_range.hpp"
#include "dating/local_zone.hpp"

namespace pe {

namespace {


// A plain decimal: an optional sign, digits with at most one point, at least one digit.
bool IsDecimalText(const std::string& text)
{
    // Starts past a leading sign. Empty text starts at 0, skips the loop and is refused for want
    // of a digit.
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digit = true;
        } else if (text[i] == '.' && !point) {
            // A second point fails the test above and falls to the refusal, so "1.2.3" is not a
            // number.
            point = true;
        } else {
            // Exponents, hexadecimal, inner blanks and words such as "inf" end here, so the strtod
            // in ParseDegrees never meets them.
            return false;
        }
    }
    // "5." and ".5" pass; "", "+" and "." have no digit and do not.
    return digit;
}

// "44.4323N 74.0060W", as --lat and --lon take it back.
std::string Hemispheres(double latitude, double longitude)
{
    return CoordinateText(latitude, Axis::Latitude, DegreeStyle::Typed) + " " +
           CoordinateText(longitude, Axis::Longitude, DegreeStyle::Typed);
}

void SetSite(Request& r, double latitude, double longitude)
{
    r.site.latitude = static_cast<long double>(latitude);
    r.site.longitude = static_cast<long double>(longitude);
}

// "Paris, FR": a form the user can give back to --place.
std::string Pasteable(const Place& p) { return "'" + p.name + ", " + p.countryCode + "'"; }

std::string NoPlaceMessage(const std::string& text, const std::vector<Place>& suggestions)
{
    std::string message = "--place: no place named '" + text + "'";
    if (suggestions.empty()) return message + " (--find-place TEXT searches the names)";
    message += "; did you mean ";
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        // Three suggestions read "A, B or C": i = 1 puts a comma, and i = 2, the last, puts "or".
        if (i > 0) message += i + 1 == suggestions.size() ? " or " : ", ";
        message += Pasteable(suggestions[i]);
    }
    return message + "?";
}

// Never returns null: a zone that cannot be loaded becomes a BadOption naming both zone and place,
// so callers can store the result unchecked. The caller owns the zone.
std::unique_ptr<LocalZone> ZoneOfPlace(const Place& place)
{
    auto zone = LoadTzZone(place.zone);
    if (!zone)
        throw BadOption{"the zone " + place.zone + " of " + place.name +
                            " is not in the system's tz database; give --tz or --zone",
                        false};
    return zone;
}

}  // namespace

double ParseDegrees(const char* option, Axis axis, const std::string& value)
{
    const bool latitude = axis == Axis::Latitude;
    const OptionRange& range = latitude ? LatDegreesRange : LonDegreesRange;
    // One limit serves both signs, because the check at the end compares the absolute value.
    const double limit = range.high;
    const char* letters = latitude ? "NS" : "EW";
    // Built before parsing because two refusals below share it. It quotes the value as typed, not
    // the trimmed copy, and gives the bounds with a letter from 0, since the letter stands in for
    // the sign.
    const std::string expected = std::string(option) + ": expected " + RangeText(range) + ", or " +
                                 RangeBounds(OptionRange{0, limit, ""}) +
                                 (latitude ? " with N or S (44.43N)" : " with E or W (26.1E)") + ", got '" + value +
                                 "'";
    // As people type it: blanks at the ends, and between the number, a degree
    // sign and the letter ("19.8207 N", "19.8207° N").
    const auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
        // These two bytes are the degree sign in UTF-8. One is removed, then the blanks that stood
        // before it.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xB0") == 0) text.erase(text.size() - 2);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        return text;
    };
    // Trimming runs here and again once the letter is off. For "19.8207° N" this pass changes
    // nothing; after the N is popped, the second drops the blank and the degree sign, leaving
    // "19.8207".
    std::string number = trimmed(value);
    double sign = 1;
    if (!number.empty()) {
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(number.back())));
        const char* other = latitude ? "EW" : "NS";
        // Tested before the axis's own letters so that "26.1E" given as a latitude gets a message
        // about the letter, not the general one.
        if (last == other[0] || last == other[1])
            throw BadOption{std::string(option) + ": " + last + " is a " + (latitude ? "longitude" : "latitude") +
                            "'s letter; expected " + letters[0] + " or " + letters[1] + ", got '" + value + "'"};
        if (last == letters[0] || last == letters[1]) {
            number.pop_back();
            number = trimmed(number);
            // "33.9S" leaves "33.9" with sign -1, so the result is -33.9. A lone "S" leaves
            // nothing and is refused as no decimal.
            sign = last == letters[0] ? 1 : -1;
            if (!number.empty() && (number[0] == '+' || number[0] == '-'))
                throw BadOption{std::string(option) + ": a sign or a hemisphere letter, not both, got '" + value + "'"};
        }
    }
    if (!IsDecimalText(number)) throw BadOption{expected};
    const double degrees = sign * std::strtod(number.c_str(), nullptr);
    // The limit itself is accepted. Digits too many for a double become infinity in strtod and are
    // refused here as well.
    if (!(std::fabs(degrees) <= limit)) throw BadOption{expected};
    return degrees;
}

std::string PlaceLine(const Place& p)
{
    std::string line = p.name;
    if (!p.state.empty() && p.state != p.name) line += ", " + p.state;
    line += ", " + p.country;
    return line + " (" + Hemispheres(p.latitude, p.longitude) + ", " + p.zone + ")";
}

void ResolveSite(const SiteOptions& g, Request& r, const GazetteerSource& gazetteer)
{
    // One option of a pair is enough to count as its family, so a lone --lat still meets the
    // checks for mixing and then the one for its missing partner.
    const bool classic = g.latitude || g.longitude;
    const bool degrees = g.lat || g.lon;
    const bool zoneGiven = g.zone || g.tz;
    if (g.place && (classic || degrees))
        throw BadOption{"--place: not with --lat/--lon or --latitude/--longitude (the place is the site)", false};
    if (classic && degrees)
        throw BadOption{"--lat/--lon: not with --latitude/--longitude (one site: degrees, or the classic degrees "
                        "and hours)",
                        false};
    // Past this check degrees means that both values are present, which the dereferences further
    // down rely on.
    if (degrees && !(g.lat && g.lon))
        throw BadOption{std::string(g.lat ? "--lat: goes with --lon" : "--lon: goes with --lat") + " (a site is both)",
                        false};

    if (g.place) {
        // The conflicts are all refused by now, so a wrong combination is reported without loading
        // the gazetteer.
        const PlaceLookup found = LookUpPlace(gazetteer(), *g.place);
        if (!found.place) throw BadOption{NoPlaceMessage(*g.place, found.suggestions), false};
        const Place& p = *found.place;
        SetSite(r, p.latitude, p.longitude);
        // A name in another language: the English name, and the one asked for.
        r.siteName = p.name + (found.localName.empty() ? "" : " (" + found.localName + ")") + ", " + p.country;
        // A zone the user gave stands; the place then supplies only the site and its name.
        if (!zoneGiven) r.tz = ZoneOfPlace(p);
        // others leaves out the place taken, hence the + 1: with 2 others the note speaks of 3
        // places.
        if (found.others > 0)
            r.notes.push_back("--place '" + *g.place + "': took " + PlaceLine(p) + ", the most populous of " +
                              std::to_string(found.others + 1) + " places of that name (--find-place lists them)");
    } else if (degrees) {
        SetSite(r, *g.lat, *g.lon);
        // With --zone or --tz there is nothing to look up, and this branch never asks for the
        // gazetteer.
        if (!zoneGiven) {
            const auto near = NearestPlace(gazetteer(), *g.lat, *g.lon);
            if (!near) throw BadOption{"--lat/--lon: no place in the gazetteer to take a zone from; give --tz", false};
            r.tz = ZoneOfPlace(near->place);
            char distance[32];
            // One decimal below 10 km, whole kilometres from there on: 3.27 gives "3.3 km" and
            // 42.6 gives "43 km".
            std::snprintf(distance, sizeof distance, near->kilometres < 10 ? "%.1f km" : "%.0f km", near->kilometres);
            r.notes.push_back("zone " + near->place.zone + ", of the nearest place, " + near->place.name + ", " +
                              near->place.country + " (" + distance + " away); --tz or --zone for another");
        }
    } else if (classic && !zoneGiven) {
        // These last two branches change nothing in the request but its notes. A run with both a
        // classic site and a zone, or with neither, gets no note.
        r.notes.push_back("no zone given: UT+2, the classic default (--tz NAME or --zone H for the site's own)");
    } else if (!classic && zoneGiven) {
        r.notes.push_back("no site given: Bucharest, " +
                          Hemispheres(static_cast<double>(r.site.latitude), static_cast<double>(r.site.longitude)) +
                          ", the classic default (--place NAME, or --lat and --lon, for another)");
    }
}

}  // namespace pe
