// phenomena_events: the year's phenomena of the accurate method over a span
// of years, one line each, for the reference and peer benchmarks:
//
//   phenomenon,body,other,jd_ut,value,dt=SECONDS[,kind=K][,contact=jd_ut ...]
//
//   phenomena_events FIRST_YEAR YEARS [--delta-t SECONDS] [--only QUANTITY,...]
//                    [--site LAT,LON]
//
// The instants are UT Julian Dates with eight decimals (a millisecond); the
// value is the row's (degrees, km, au, a magnitude); dt the method's TT - UT
// at the instant. The site (Bucharest by
// default) is the one of the eclipses' local circumstances; a contact
// below its horizon is marked "*" ("C1*=...").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "accurate/accurate_method.hpp"
#include "common/event_names.hpp"

using namespace pe;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: phenomena_events FIRST_YEAR YEARS [--delta-t S] [--only Q,...] [--site LAT,LON]\n");
        return 2;
    }
    const int first = std::atoi(argv[1]), years = std::atoi(argv[2]);
    SkyOptions sky;
    std::set<std::string> only;
    GeodeticSite site{44.4268, 26.1025, 0};
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--delta-t")) sky.deltaTSeconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only")) {
            std::string list = argv[i + 1];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                only.insert(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (!std::strcmp(argv[i], "--site")) {
            std::sscanf(argv[i + 1], "%lf,%lf", &site.latitudeDegrees, &site.longitudeDegrees);
        }
    }
    AccurateMethod method(site, sky);
    const auto jdOf = [](int year) {
        // 1 January 0h UT of a Gregorian year, days from JD 2451545.0.
        const int y = year - 1, a = y / 100;
        const long day = 365L * y + y / 4 - a + a / 4 + 1721426;  // the day number of 1 January
        return static_cast<double>(day - 2451545) - 0.5;
    };
    std::set<std::pair<int, int>> done;
    for (const PhenomenonRow& row : PhenomenonRows) {
        if (row.search != SearchKind::Listed) continue;
        for (Body body : AllBodies) {
            if (!BelongsTo(row.event, body) || !done.insert({static_cast<int>(row.quantity), static_cast<int>(body)}).second)
                continue;
            // One year at a time: the searches are meant for a year.
            for (int y = first; y < first + years; ++y) {
                ListOptions options;
                options.maxSeparationDegrees = 5;
                for (const ListedPhenomenon& p : method.Listed(row.quantity, body, jdOf(y), jdOf(y + 1), options)) {
                    const std::string name(RowOf(p.event).name);
                    if (!only.empty() && !only.count(name)) continue;
                    std::printf("%s,%s,%s,%.8f,%.9g,dt=%.3f", name.c_str(), BodyName(p.body).data(),
                                p.other == p.body ? "" : BodyName(p.other).data(), p.time.ut + 2451545.0, p.value,
                                method.DeltaTSecondsAt(p.time.ut));
                    if (!p.kind.empty()) std::printf(",kind=%s", p.kind.c_str());
                    for (const ListedContact& c : p.contacts)
                        std::printf(",%s%s=%.8f", std::string(c.name).c_str(), c.visible ? "" : "*",
                                    c.time.ut + 2451545.0);
                    std::printf("\n");
                }
            }
        }
    }
    return 0;
}
