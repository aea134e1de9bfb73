// The chart of a year at a site with a fixed whole-hour zone, from the classic
// chain's own rows: for looking at charts and timing the writer.
//
//   chart_demo OUT.svg LATITUDE LONGITUDE ZONE_HOURS YEAR [REPEATS]
//
// A zone written with "s" (2s) keeps European summer time; YEAR may also be
// a start date and a number of days (2027-03-20+22).
// Writes the chart of the seven planets' rising, transit and setting and
// prints the median time of the writer alone over REPEATS runs (default 21).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/calendar.hpp"
#include "output/chart_svg.hpp"
#include "support/classic_chart_rows.hpp"

int main(int argc, char** argv)
{
    using namespace pe;
    if (argc < 6) {
        std::fprintf(stderr, "usage: chart_demo OUT.svg LATITUDE LONGITUDE ZONE_HOURS YEAR [REPEATS]\n");
        return 2;
    }
    const std::string zoneText = argv[4];
    const bool summer = !zoneText.empty() && zoneText.back() == 's';
    const ClassicChartSite site{std::atof(argv[2]), std::atof(argv[3]), std::atoi(argv[4]), summer};
    int year = 0, month = 1, day = 1, days = 0;
    const int fields = std::sscanf(argv[5], "%d-%d-%d+%d", &year, &month, &day, &days);
    const int repeats = argc > 6 ? std::max(1, std::atoi(argv[6])) : 21;

    ChartRequest request;
    request.latitude = site.latitude;
    request.longitude = site.longitude;
    char zone[32];
    std::snprintf(zone, sizeof zone, summer ? "UT%+d, summer %+d" : "UT%+d", site.zoneHours, site.zoneHours + 1);
    request.zoneName = zone;
    const auto y = static_cast<Int16>(year);
    request.firstDay = static_cast<DayNumber>(JulianDayOfDate(static_cast<Int16>(day), static_cast<Int16>(month), y) + 0.5);
    request.lastDay = fields == 4 ? request.firstDay + days - 1
                                  : static_cast<DayNumber>(JulianDayOfDate(31, 12, y) + 0.5);
    request.methodName = "classic";
    request.curves = AllPlanetCurves();

    const auto rowsFrom = std::chrono::steady_clock::now();
    const std::vector<EventRow> rows = ClassicChartRows(site, request.firstDay, request.lastDay, request.curves);
    const double rowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rowsFrom).count();

    std::vector<double> times;
    std::string svg;
    for (int i = 0; i < repeats; ++i) {
        const auto from = std::chrono::steady_clock::now();
        svg = ChartSvg(request, rows);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
    }
    std::sort(times.begin(), times.end());
    std::ofstream(argv[1], std::ios::binary) << svg;
    std::printf("%zu rows (found in %.3f s); chart %zu bytes; writer median %.3f ms over %d runs\n", rows.size(),
                rowSeconds, svg.size(), times[times.size() / 2] * 1e3, repeats);
    return 0;
}
