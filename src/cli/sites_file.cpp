#include "cli/sites_file.hpp"

#include "cli/option_range.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>

#include "cli/bad_option.hpp"
#include "common/text.hpp"
#include "dating/local_zone.hpp"
#include "run/date_blocks.hpp"

namespace pe {

namespace {


enum class Field { Name, Place, Lat, Lon, Elevation, Tz };
struct ColumnName {
    const char* text;
    Field field;
};
constexpr ColumnName Columns[] = {{"name", Field::Name},     {"place", Field::Place}, {"lat", Field::Lat},
                                  {"lon", Field::Lon},       {"elevation", Field::Elevation}, {"tz", Field::Tz}};

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The fields of one line; false for a quote left open or text after a
// closing quote.
bool SplitFields(std::string_view line, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != ',') return false;
        } else {
            const std::size_t end = line.find(',', i);
            field = std::string(Trimmed(line.substr(i, end == std::string_view::npos ? line.npos : end - i)));
            i = end == std::string_view::npos ? line.size() : end;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

std::optional<long double> ParseNumber(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // Plain decimals only: no hexadecimal, infinity or not-a-number spellings.
    for (const char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    return v;
}

}  // namespace

std::string SitesFileMessage(std::string_view file, long line, std::string_view column, std::string_view what)
{
    std::string m(file == "-" ? "standard input" : file);
    if (line > 0) m += " line " + std::to_string(line);
    if (!column.empty()) m.append(", column ").append(column);
    return m.append(": ").append(what);
}

std::vector<SiteRow> ParseSitesFile(std::string_view text, std::string_view file)
{
    const auto fail = [&file](long line, std::string_view column, const std::string& what) {
        throw SitesFileError{SitesFileMessage(file, line, column, what)};
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<Field> header;       // the field of each column
    std::vector<std::string> titles; // the columns' names as written
    std::vector<SiteRow> rows;
    std::map<std::string, long> names;  // name -> its line
    std::vector<std::string> fields;
    long lineNumber = 0, headerLine = 0;
    for (std::size_t at = 0; at < text.size() || lineNumber == 0;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view bare = Trimmed(line);
        if (bare.empty() || bare.front() == '#') {
            if (at > text.size()) break;
            continue;
        }
        if (!IsUtf8(line)) fail(lineNumber, "", "not UTF-8 text");
        if (!SplitFields(line, fields)) fail(lineNumber, "", "a quoted field not closed, or text after its closing quote");

        if (header.empty()) {
            for (const std::string& f : fields) {
                const ColumnName* known = nullptr;
                for (const ColumnName& c : Columns)
                    if (f == c.text) known = &c;
                if (!known) fail(lineNumber, f, "no such column (name, place, lat, lon, elevation, tz)");
                for (const Field g : header)
                    if (g == known->field) fail(lineNumber, f, "given twice");
                header.push_back(known->field);
                titles.push_back(f);
            }
            const auto has = [&header](Field f) {
                for (const Field g : header)
                    if (g == f) return true;
                return false;
            };
            if (!has(Field::Name)) fail(lineNumber, "", "the header has no column name");
            if (has(Field::Lat) != has(Field::Lon))
                fail(lineNumber, has(Field::Lat) ? "lon" : "lat", "missing: lat and lon go together");
            if (!has(Field::Place) && !has(Field::Lat)) fail(lineNumber, "", "the header needs place, or lat and lon");
            headerLine = lineNumber;
            continue;
        }

        if (fields.size() != header.size())
            fail(lineNumber, "",
                 std::to_string(fields.size()) + " fields where the header has " + std::to_string(header.size()));
        SiteRow row;
        row.line = lineNumber;
        std::string lat, lon;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            switch (header[i]) {
            case Field::Name: row.name = f; break;
            case Field::Place:
                row.place = f;
                row.placeColumn = static_cast<int>(i + 1);
                break;
            case Field::Lat: lat = f; break;
            case Field::Lon: lon = f; break;
            case Field::Tz:
                row.tz = f;
                row.tzColumn = static_cast<int>(i + 1);
                break;
            case Field::Elevation:
                if (!f.empty()) {
                    const auto v = ParseNumber(f);
                    if (!v || *v < ElevationRange.low || *v > ElevationRange.high)
                        fail(lineNumber, titles[i], "'" + f + "' is no elevation (" + RangeText(ElevationRange) + ")");
                    row.elevation = static_cast<double>(*v);
                }
                break;
            }
        }
        if (row.name.empty()) fail(lineNumber, "name", "empty");
        if (const auto seen = names.find(row.name); seen != names.end())
            fail(lineNumber, "name", "'" + row.name + "' is already the name of line " + std::to_string(seen->second));
        names.emplace(row.name, lineNumber);
        const bool coordinates = !lat.empty() || !lon.empty();
        if (!row.place.empty() && coordinates) fail(lineNumber, "place", "a place, or lat and lon, not both");
        if (row.place.empty() && !coordinates)
            fail(lineNumber, "", "no site: give place, or lat and lon");
        if (coordinates) {
            // The rule of --lat and --lon, and their message without the option's name.
            const auto degrees = [&](const char* column, Axis axis, const std::string& text) {
                try {
                    return ParseDegrees(column, axis, text);
                } catch (const BadOption& bad) {
                    fail(lineNumber, column, bad.message.substr(std::string(column).size() + 2));
                }
                return 0.0;
            };
            row.latitude = degrees("lat", Axis::Latitude, lat);
            row.longitude = degrees("lon", Axis::Longitude, lon);
        }
        rows.push_back(std::move(row));
    }
    if (header.empty()) fail(0, "", "no header (name, and place or lat and lon)");
    if (rows.empty()) fail(headerLine, "", "no sites after the header");
    return rows;
}

ResolvedSites ResolveSites(const std::vector<SiteRow>& rows, std::string_view file, const GazetteerSource& places,
                           bool runZone, int jobs)
{
    std::map<std::string, std::shared_ptr<const LocalZone>> zones;
    const auto zoneOf = [&zones](const std::string& name) -> std::shared_ptr<const LocalZone> {
        auto found = zones.find(name);
        if (found == zones.end()) found = zones.emplace(name, std::shared_ptr<const LocalZone>(LoadTzZone(name))).first;
        return found->second;
    };
    // The lookups first, each row's on its own, on `jobs` threads: a
    // nearest place is a pass over the whole gazetteer, a second or more
    // for 10,000 rows on one thread.
    const auto needsNearest = [runZone](const SiteRow& row) { return row.place.empty() && row.tz.empty() && !runZone; };
    std::vector<PlaceLookup> lookups(rows.size());
    std::vector<std::optional<NearPlace>> nearest(rows.size());
    const bool anyPlace = std::any_of(rows.begin(), rows.end(),
                                      [&](const SiteRow& row) { return !row.place.empty() || needsNearest(row); });
    if (anyPlace) {
        const Gazetteer& gazetteer = places();  // loaded here, before the threads
        ParallelSearch(jobs - 1, rows.size(), [&](std::size_t i) {
            if (!rows[i].place.empty()) lookups[i] = LookUpPlace(gazetteer, rows[i].place);
            else if (needsNearest(rows[i])) nearest[i] = NearestPlace(gazetteer, *rows[i].latitude, *rows[i].longitude);
        }).Help();
    }

    ResolvedSites resolved;
    resolved.sites.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SiteRow& row = rows[index];
        const auto fail = [&](const char* column, const std::string& what) {
            throw SitesFileError{SitesFileMessage(file, row.line, column, what)};
        };
        RunSite site;
        site.name = row.name;
        std::string zoneName;  // the zone the site brings, if any
        const char* zoneColumn = "place";
        if (!row.place.empty()) {
            const PlaceLookup& found = lookups[index];
            if (!found.place) {
                std::string what = "no place '" + row.place + "' in the gazetteer";
                for (std::size_t i = 0; i < found.suggestions.size(); ++i) {
                    const Place& p = found.suggestions[i];
                    what += (i == 0 ? "; did you mean '" : ", '") + p.name + ", " + p.countryCode + "'";
                }
                fail("place", found.suggestions.empty() ? what : what + "?");
            }
            site.latitude = found.place->latitude;
            site.longitude = found.place->longitude;
            zoneName = found.place->zone;
        } else {
            site.latitude = *row.latitude;
            site.longitude = *row.longitude;
            if (needsNearest(row)) {
                // As --lat and --lon: the zone of the nearest place.
                const auto& near = nearest[index];
                if (!near) fail("tz", "no place in the gazetteer to take a zone from; give one");
                zoneName = near->place.zone;
                zoneColumn = "tz";
                ++resolved.zonesOfNearest;
            }
        }
        if (!row.tz.empty()) {
            zoneName = row.tz;
            zoneColumn = "tz";
        }
        if (!zoneName.empty()) {
            site.zone = zoneOf(zoneName);
            if (!site.zone) fail(zoneColumn, "no zone '" + zoneName + "' in the tz database");
        }
        site.elevation = row.elevation;
        resolved.sites.push_back(std::move(site));
    }
    return resolved;
}

}  // namespace pe
