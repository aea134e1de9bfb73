/*
 * Reads a comma-separated table of sites and turns each row into a RunSite with coordinates and,
 * where one applies, a zone. Both ParseSitesFile overloads cut their input into lines for a
 * SitesParser, which takes the first line that is neither blank nor a comment as the header and
 * checks later lines against it. ResolveSites then loads the gazetteer if some row needs it, and
 * ResolveSitesWith does the lookups on threads before building the sites in row order on one. Bad
 * input at either stage throws a SitesFileError with the file and, where known, the line and
 * column.
 */
#include "cli/sites_file.hpp"

#include "cli/option_range.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <istream>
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
// The header is matched against these spellings exactly, case included. A new column needs an
// entry here, a Field and a case in SitesParser::Row.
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
    // Pushes at least one field whatever the line. Each turn reads one field and stops at its
    // comma or at the end of the line.
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string field;
        // A quote opens a quoted field only as the first character after blanks; further on it is
        // ordinary text. Quoted text keeps its commas and its outer blanks.
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    // A doubled quote stands for one: "a ""b""" within outer quotes gives a "b". A
                    // single one closes the field.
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
            // At the end of the line i equals line.size(), which both find and substr accept, so
            // this yields an empty field.
            const std::size_t end = line.find(',', i);
            field = std::string(Trimmed(line.substr(i, end == std::string_view::npos ? line.npos : end - i)));
            i = end == std::string_view::npos ? line.size() : end;
        }
        fields.push_back(std::move(field));
        // Tested before the comma is skipped, so a line ending in a comma goes round once more:
        // "a," gives two fields, the second empty.
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

std::optional<long double> ParseNumber(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    // strtold needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    // strtold sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long double v = std::strtold(s.c_str(), &end);
    // The whole text must be consumed, so "12m" is refused. "0x10" does get through here as 16,
    // and it is the character check below that stops it; "1e3" passes both.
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

namespace {

// The first control character of a field (C0, DEL, C1): its code point and
// its place (from 1, in characters), or none.
std::optional<std::pair<unsigned, std::size_t>> ControlCharacter(std::string_view field)
{
    // Counts characters, not bytes, by counting only the first byte of each. This needs valid
    // UTF-8, which Line has checked before a field gets here.
    std::size_t character = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte of the character before
        ++character;
        if (c < 0x20 || c == 0x7F) return std::pair<unsigned, std::size_t>{c, character};
        const auto next = i + 1 < field.size() ? static_cast<unsigned char>(field[i + 1]) : 0u;
        // U+0080 to U+009F are written as C2 followed by a byte equal to the code point, so that
        // next byte is the value to report.
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) return std::pair<unsigned, std::size_t>{next, character};
    }
    return std::nullopt;
}

// The rows of a sites file, a line at a time.
class SitesParser {
public:
    explicit SitesParser(std::string_view file) : file_(file) {}

    // Callers count on this not returning: Header, for one, dereferences a pointer right after the
    // Fail for its null case.
    [[noreturn]] void Fail(long line, std::string_view column, const std::string& what) const
    {
        throw SitesFileError{SitesFileMessage(file_, line, column, what)};
    }

    // The next line, without its LF.
    void Line(std::string_view line)
    {
        // Blank and comment lines are counted too, so that messages give the line number an editor
        // shows.
        ++lineNumber_;
        // A byte order mark would otherwise become part of the first column's name, and the header
        // would be refused.
        if (lineNumber_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view bare = Trimmed(line);
        // Comments are dropped before the UTF-8 check, so their bytes do not matter. A first field
        // that really begins with # has to be quoted.
        if (bare.empty() || bare.front() == '#') return;
        if (!IsUtf8(line)) Fail(lineNumber_, "", "not UTF-8 text");
        if (!SplitFields(line, fields_)) Fail(lineNumber_, "", "a quoted field not closed, or text after its closing quote");
        // An empty header_ means that no header has been read. Header either fills it or throws,
        // so it runs successfully once.
        if (header_.empty()) return Header();
        // Checked before the row is added: the row numbered MaxSitesRows is accepted and the next
        // one is refused.
        if (rows_.size() == static_cast<std::size_t>(MaxSitesRows))
            Fail(lineNumber_, "", "more than " + std::to_string(MaxSitesRows) + " sites (the most a sites file has)");
        Row();
    }

    // The last line passed to Line. The readers add 1 when they refuse a line they have not passed
    // on yet.
    long LineNumber() const { return lineNumber_; }

    // To be called once, after the last line, since it moves the rows out of the parser.
    std::vector<SiteRow> Finish()
    {
        if (header_.empty()) Fail(0, "", "no header (name, and place or lat and lon)");
        if (rows_.empty()) Fail(headerLine_, "", "no sites after the header");
        return std::move(rows_);
    }

private:
    void Header()
    {
        for (const std::string& f : fields_) {
            const ColumnName* known = nullptr;
            for (const ColumnName& c : Columns)
                if (f == c.text) known = &c;
            if (!known) Fail(lineNumber_, f, "no such column (name, place, lat, lon, elevation, tz)");
            for (const Field g : header_)
                if (g == known->field) Fail(lineNumber_, f, "given twice");
            // header_ and titles_ grow together, so one index gives a column's meaning and its
            // name in messages.
            header_.push_back(known->field);
            titles_.push_back(f);
        }
        const auto has = [this](Field f) { return std::find(header_.begin(), header_.end(), f) != header_.end(); };
        if (!has(Field::Name)) Fail(lineNumber_, "", "the header has no column name");
        // True when exactly one of the two is there; the message names the absent one as its
        // column.
        if (has(Field::Lat) != has(Field::Lon))
            Fail(lineNumber_, has(Field::Lat) ? "lon" : "lat", "missing: lat and lon go together");
        if (!has(Field::Place) && !has(Field::Lat)) Fail(lineNumber_, "", "the header needs place, or lat and lon");
        headerLine_ = lineNumber_;
    }

    void Row()
    {
        const long lineNumber = lineNumber_;
        const auto fail = [this, lineNumber](std::string_view column, const std::string& what) {
            Fail(lineNumber, column, what);
        };
        // Makes every field index below valid for header_ and titles_ as well.
        if (fields_.size() != header_.size())
            fail("", std::to_string(fields_.size()) + " fields where the header has " + std::to_string(header_.size()));
        SiteRow row;
        row.line = lineNumber;
        // Kept as text until all columns are read, because the columns come in any order and
        // whether a site is in degrees depends on both.
        std::string lat, lon;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const std::string& f = fields_[i];
            // Checked ahead of the switch, so the later messages that quote a field never print a
            // control character. This one gives its code point instead.
            if (const auto control = ControlCharacter(f)) {
                char code[8];
                std::snprintf(code, sizeof code, "%04X", control->first);
                fail(titles_[i], std::string("a control character (U+") + code + ") at character " +
                                     std::to_string(control->second));
            }
            switch (header_[i]) {
            case Field::Name: row.name = f; break;
            case Field::Place:
                row.place = f;
                // Columns are numbered from 1, as a reader counts them.
                row.placeColumn = static_cast<int>(i + 1);
                break;
            case Field::Lat: lat = f; break;
            case Field::Lon: lon = f; break;
            case Field::Tz:
                row.tz = f;
                row.tzColumn = static_cast<int>(i + 1);
                break;
            case Field::Elevation:
                // An empty elevation is allowed and leaves the row's own default in place.
                if (!f.empty()) {
                    const auto v = ParseNumber(f);
                    if (!v || *v < ElevationRange.low || *v > ElevationRange.high)
                        fail(titles_[i], "'" + f + "' is no elevation (" + RangeText(ElevationRange) + ")");
                    row.elevation = static_cast<double>(*v);
                }
                break;
            }
        }
        if (row.name.empty()) fail("name", "empty");
        if (const auto seen = names_.find(row.name); seen != names_.end())
            fail("name", "'" + row.name + "' is already the name of line " + std::to_string(seen->second));
        names_.emplace(row.name, lineNumber);
        // One of the two is enough to choose degrees. The empty one then goes to ParseDegrees,
        // which refuses it with the message for its column.
        const bool coordinates = !lat.empty() || !lon.empty();
        if (!row.place.empty() && coordinates) fail("place", "a place, or lat and lon, not both");
        if (row.place.empty() && !coordinates) fail("", "no site: give place, or lat and lon");
        if (coordinates) {
            // The rule of --lat and --lon, and their message without the option's name.
            const auto degrees = [&](const char* column, Axis axis, const std::string& text) {
                try {
                    return ParseDegrees(column, axis, text);
                } catch (const BadOption& bad) {
                    // ParseDegrees begins its messages with the name it was given and ": ", which
                    // the column in the prefix already says. For "lat" the first 5 characters are
                    // cut.
                    fail(column, bad.message.substr(std::string(column).size() + 2));
                }
                // Not reached, as fail throws; the lambda still needs a value to return on this
                // path.
                return 0.0;
            };
            row.latitude = degrees("lat", Axis::Latitude, lat);
            row.longitude = degrees("lon", Axis::Longitude, lon);
        }
        // Each stored row has either a place or both coordinates, never a mix. ResolveSitesWith
        // dereferences the coordinates on the strength of this.
        rows_.push_back(std::move(row));
    }

    // A view, not a copy: the caller's file name must outlive the parser.
    std::string_view file_;
    std::vector<Field> header_;        // the field of each column
    std::vector<std::string> titles_;  // the columns' names as written
    std::vector<SiteRow> rows_;
    std::map<std::string, long> names_;  // name -> its line
    std::vector<std::string> fields_;
    long lineNumber_ = 0, headerLine_ = 0;
};

}  // namespace

std::vector<SiteRow> ParseSitesFile(std::string_view text, std::string_view file)
{
    SitesParser parser(file);
    // The second condition passes one empty line for empty text, so that Finish reports the
    // missing header. A final LF leaves at equal to the size and adds no extra line.
    for (std::size_t at = 0; at < text.size() || parser.LineNumber() == 0;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (end - at > MaxSitesLineBytes)
            parser.Fail(parser.LineNumber() + 1, "",
                        "longer than " + std::to_string(MaxSitesLineBytes) + " bytes (the most a line of a sites file has)");
        parser.Line(text.substr(at, end - at));
        at = end + 1;
    }
    return parser.Finish();
}

std::vector<SiteRow> ParseSitesFile(std::istream& in, std::string_view file)
{
    SitesParser parser(file);
    std::string line;
    char block[65536];
    long long bytes = 0;
    bool any = false;
    for (;;) {
        // The last read may come back short and set the stream's failure state; gcount still tells
        // how much arrived, and the read after it gives 0.
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        any = true;
        for (std::streamsize i = 0; i < got; ++i) {
            if (++bytes > MaxSitesFileBytes)
                parser.Fail(parser.LineNumber() + 1, "",
                            "more than " + std::to_string(MaxSitesFileBytes) + " bytes (the most a sites file has)");
            if (block[i] == '\n') {
                parser.Line(line);
                line.clear();
                continue;
            }
            // Tested before the byte is stored, so line never grows past the limit. A line of
            // exactly the limit passes when its LF comes next.
            if (line.size() == MaxSitesLineBytes)
                parser.Fail(parser.LineNumber() + 1, "",
                            "longer than " + std::to_string(MaxSitesLineBytes) + " bytes (the most a line of a sites file has)");
            line += block[i];
        }
    }
    // A read error also ends the loop above. Without this check a file cut short would pass for a
    // complete one.
    if (in.bad()) throw SitesFileError{SitesFileMessage(file, 0, "", "cannot be read")};
    // The last line may lack its LF. Input with no bytes at all is passed as one empty line, like
    // empty text in the other overload.
    if (!line.empty() || !any) parser.Line(line);
    return parser.Finish();
}

ResolvedSites ResolveSites(const std::vector<SiteRow>& rows, std::string_view file, const GazetteerSource& places,
                           bool runZone, int jobs)
{
    // ResolveSitesWith repeats this test and the two must agree: if it asked for a nearest place
    // where this says none is needed, it would call an empty lookup.
    const auto needsNearest = [runZone](const SiteRow& row) { return row.place.empty() && row.tz.empty() && !runZone; };
    const bool anyPlace = std::any_of(rows.begin(), rows.end(),
                                      [&](const SiteRow& row) { return !row.place.empty() || needsNearest(row); });
    if (!anyPlace) return ResolveSitesWith(rows, file, SiteLookups{}, runZone, jobs);
    const Gazetteer& gazetteer = places();  // loaded here, before the threads
    SiteLookups lookups;
    lookups.place = [&gazetteer](const std::string& name) { return LookUpPlace(gazetteer, name); };
    lookups.nearest = [&gazetteer](double latitude, double longitude) {
        return NearestPlace(gazetteer, latitude, longitude);
    };
    return ResolveSitesWith(rows, file, lookups, runZone, jobs);
}

ResolvedSites ResolveSitesWith(const std::vector<SiteRow>& rows, std::string_view file, const SiteLookups& look,
                               bool runZone, int jobs)
{
    // Rows with the same zone name share one loaded zone, and a name that failed is remembered as
    // null. There is no lock, so zoneOf belongs in the sequential pass only, not in the threaded
    // lookups.
    std::map<std::string, std::shared_ptr<const LocalZone>> zones;
    const auto zoneOf = [&zones](const std::string& name) -> std::shared_ptr<const LocalZone> {
        auto found = zones.find(name);
        if (found == zones.end()) found = zones.emplace(name, std::shared_ptr<const LocalZone>(LoadTzZone(name))).first;
        return found->second;
    };
    // The lookups first, each row's on its own, on `jobs` threads: a
    // nearest place is a pass over the whole gazetteer, a second or more
    // for 10,000 rows on one thread. The rows are handed out in order, and
    // none after the first bad one is begun: that row is the one reported.
    const auto needsNearest = [runZone](const SiteRow& row) { return row.place.empty() && row.tz.empty() && !runZone; };
    // Sized in advance so that each row writes to a slot of its own and the vectors never move
    // while threads use them.
    std::vector<PlaceLookup> lookups(rows.size());
    std::vector<std::optional<NearPlace>> nearest(rows.size());
    // The lowest bad row so far; rows.size() stands for none.
    std::atomic<std::size_t> firstBad{rows.size()};
    const auto bad = [&firstBad](std::size_t i) {
        std::size_t seen = firstBad.load();
        // Keeps the minimum without a lock. A failed exchange reloads seen and the test runs
        // again, so if rows 7 and 3 both fail, 3 remains in either order.
        while (i < seen && !firstBad.compare_exchange_weak(seen, i)) {
        }
    };
    ParallelSearch(jobs - 1, rows.size(), [&](std::size_t i) {
        // Rows before the bad one still go ahead, since one of them may be bad too and would then
        // be the one to report.
        if (i > firstBad.load()) return;
        const SiteRow& row = rows[i];
        if (!row.tz.empty() && TzNameProblem(row.tz)) return bad(i);
        if (!row.place.empty()) {
            lookups[i] = look.place(row.place);
            if (!lookups[i].place) bad(i);
        } else if (needsNearest(row)) {
            nearest[i] = look.nearest(*row.latitude, *row.longitude);
            if (!nearest[i]) bad(i);
        }
    }).Help();

    ResolvedSites resolved;
    resolved.sites.reserve(rows.size());
    // One thread, in file order, so the first row that fails here decides the error whatever order
    // the threads finished in.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SiteRow& row = rows[index];
        const auto fail = [&](const char* column, const std::string& what) {
            throw SitesFileError{SitesFileMessage(file, row.line, column, what)};
        };
        RunSite site;
        site.name = row.name;
        std::string zoneName;  // the zone the site brings, if any
        // The column to blame if the zone cannot be loaded: the place that brought it, unless a
        // branch below changes it to tz.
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
            // A place brings its zone even when runZone is set; runZone only spares rows in
            // degrees the search for a nearest place.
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
        // After both branches, so that the row's own tz overrides the zone of its place.
        if (!row.tz.empty()) {
            zoneName = row.tz;
            zoneColumn = "tz";
        }
        // The name stays empty for a row in degrees without a tz when runZone is set; such a site
        // gets no zone of its own here.
        if (!zoneName.empty()) {
            site.zone = zoneOf(zoneName);
            if (!site.zone) fail(zoneColumn, TzZoneRefusal(zoneName));
        }
        site.elevation = row.elevation;
        resolved.sites.push_back(std::move(site));
    }
    return resolved;
}

}  // namespace pe
