// The sites file of --sites: a CSV table of named sites, read whole before a
// run begins, so that a bad row stops the run before anything is written.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/site.hpp"
#include "gazetteer/gazetteer.hpp"
#include "run/request.hpp"

namespace pe {

// One row of a sites file, as written (numbers checked, names not yet
// looked up).
struct SiteRow {
    long line = 0;                     // the row's line in the file, from 1
    std::string name;                  // UTF-8, not empty
    std::string place;                 // a gazetteer name, or "" for lat and lon
    std::optional<double> latitude;    // degrees, north positive
    std::optional<double> longitude;   // degrees, east positive
    std::optional<double> elevation;   // metres, or none for the run's
    std::string tz;                    // a tz zone's name, or "" for the run's
    int placeColumn = 0, tzColumn = 0; // the columns (from 1) of place and tz, for the messages of their lookup
};

// A bad sites file: the one line that says where and why.
struct SitesFileError {
    std::string message;  // "sites.csv line 4, column lat: ..."
};

// The bounds of a sites file, so that an endless one (/dev/zero, a pipe)
// ends the run with a message instead of the memory.
inline constexpr std::size_t MaxSitesLineBytes = 4096;
inline constexpr long long MaxSitesFileBytes = 16LL * 1024 * 1024;
inline constexpr long MaxSitesRows = 100000;

// ParseSitesFile
//
// Given:
//   text   the file's contents, UTF-8 (a byte-order mark is skipped)
//   file   the file's name for the messages ("-" is "standard input")
// Returned:
//   the rows in the file's order
//
// Notes:
//  1. The first line that is neither blank nor a comment (its first
//     non-blank character '#') is the header: the names of the columns,
//     name and either place or lat and lon, and optionally elevation and tz,
//     in any order. A row gives place or lat and lon, not both.
//  2. Fields are separated by commas; a field in double quotes may hold
//     commas, and "" within it is one quote (RFC 4180). Spaces around a
//     field are dropped. Lines end in LF or CR LF.
//  3. lat and lon are degrees as --lat and --lon take them (ParseDegrees: a
//     sign or a hemisphere letter, 44.43N, 33.9S, 26.1E, 74.0W); elevation
//     is metres in --elevation's range (ElevationRange).
//  4. Throws SitesFileError, naming the file, the line and the column, for
//     an unknown or repeated column, a missing one, a row with too many or
//     too few fields, an empty or repeated name, a bad number, a name that
//     is not UTF-8, a field with a control character (C0, DEL or C1; its
//     code and place in the error), a file without a header or without
//     rows, a line over MaxSitesLineBytes, more than MaxSitesRows rows.
std::vector<SiteRow> ParseSitesFile(std::string_view text, std::string_view file);

// The same, read from a stream as it comes, a line at a time: a line over
// MaxSitesLineBytes or a file over MaxSitesFileBytes ends the reading with
// SitesFileError, as a read error does.
std::vector<SiteRow> ParseSitesFile(std::istream& in, std::string_view file);

// SitesFileMessage
//
// "FILE line N, column C: what" (FILE "standard input" for "-"; no line for
// 0, no column for ""), the form of
// every message about a row, for the lookups that follow the parse.
std::string SitesFileMessage(std::string_view file, long line, std::string_view column, std::string_view what);

// The sites of a file, and how many took the zone of their nearest place.
struct ResolvedSites {
    std::vector<RunSite> sites;
    long zonesOfNearest = 0;
};

// ResolveSites
//
// Given:
//   rows      the rows of a sites file (ParseSitesFile)
//   file      the file's name, for the messages
//   places    the gazetteer, asked for only when a row needs it
//   runZone   whether the run has a zone of its own (--tz or --zone)
//   jobs      threads for the lookups, 1 or more
// Returned:
//   the sites of the run, in the rows' order: a place's coordinates and
//   zone, or the row's lat and lon; a row's tz over the place's zone; for
//   lat and lon without tz the run's zone, or without one, as --lat and
//   --lon, the zone of the nearest place of the gazetteer
//
// Notes:
//  1. Throws SitesFileError naming the line and the column for a place the
//     gazetteer does not have (with up to three close names), or a zone the
//     tz database does not have (in the words of --tz: TzZoneRefusal).
//  2. A zone named by several rows is loaded once and shared.
//  3. The lookups of the rows are pure and run on the threads at once; the
//     first bad row in the file's order is the one reported, and no row
//     after it is looked up once it is found.
ResolvedSites ResolveSites(const std::vector<SiteRow>& rows, std::string_view file, const GazetteerSource& places,
                           bool runZone, int jobs = 1);

// The gazetteer's lookups ResolveSites makes: a place by name, the nearest
// place of a site in degrees. Each must be safe to call from several
// threads at once.
struct SiteLookups {
    std::function<PlaceLookup(const std::string& name)> place;
    std::function<std::optional<NearPlace>(double latitude, double longitude)> nearest;
};

// ResolveSites over the lookups given (those of the gazetteer, or a test's).
ResolvedSites ResolveSitesWith(const std::vector<SiteRow>& rows, std::string_view file, const SiteLookups& lookups,
                               bool runZone, int jobs = 1);

}  // namespace pe
