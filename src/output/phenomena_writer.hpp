// The writers of --phenomena: the year's phenomena as a table for people,
// CSV, JSON and iCalendar.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/listed_phenomena.hpp"

namespace pe {

// What the phenomena's writers say about the run.
struct PhenomenaHeading {
    double latitude = 0;    // degrees, north positive
    double longitude = 0;   // degrees, east positive
    std::string siteName;   // "Bucharest, Romania", or ""
    std::string zoneName;   // "Europe/Bucharest", or "UT+02:00"
    std::string firstDate;  // "YYYY-MM-DD", the first local date
    std::string lastDate;   // the last
    long long stamp = 0;    // the run's moment, seconds after 1970-01-01 00:00 UTC (ics)
};

// PhenomenonSummary
//
// The phenomenon in words, from its row's iCalendar summary with its bodies
// ("Mars at opposition", "Moon in conjunction with Jupiter").
std::string PhenomenonSummary(const ListedPhenomenon& p);

// PhenomenonDetail
//
// What it carries, in words: "46.95°", "357,361 km", "total, magnitude
// 1.079"; "" for none.
std::string PhenomenonDetail(const ListedPhenomenon& p);

// WritePhenomenaTable
//
// The list for people: a heading, then the phenomena under month headings,
// one line each (local date and time, the UTC offset, UT, the phenomenon
// and its detail), an eclipse's or a transit's contacts on the lines below.
void WritePhenomenaTable(const PhenomenaHeading& heading, const std::vector<ListedPhenomenon>& list,
                         std::ostream& out);

// WritePhenomenaCsv
//
// One line per phenomenon and per contact: date, time, utc_offset, ut,
// phenomenon, body, other, contact, value, unit, kind, local_kind,
// altitude, visible, summary.
void WritePhenomenaCsv(const PhenomenaHeading& heading, const std::vector<ListedPhenomenon>& list,
                       std::ostream& out);

// WritePhenomenaJson
//
// One JSON object: "site", "zone", "from", "to" and "phenomena", each with
// its words, its instant (local date and time, utc_offset, ut), value and
// unit, and for eclipses and transits kind, local_kind, visible, figures and
// contacts.
void WritePhenomenaJson(const PhenomenaHeading& heading, const std::vector<ListedPhenomenon>& list,
                        std::ostream& out);

// WritePhenomenaIcs
//
// An iCalendar file, one VEVENT per phenomenon: an eclipse or a transit
// from its first contact to its last, the others at their instant (a
// minute long, so that calendars draw them).
void WritePhenomenaIcs(const PhenomenaHeading& heading, const std::vector<ListedPhenomenon>& list,
                       std::ostream& out);

}  // namespace pe
