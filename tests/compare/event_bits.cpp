// Prints the stored bits of the daily search's event times, one walk date a
// line, for the comparison of the build with the C library's sine and cosine
// (compare_trig.sh): a difference here that moves no minute of a result line
// still shows.
//
//   event_bits PLANET EVENT LATITUDE LONGITUDE YEAR DAYS
#include <cstdio>
#include <cstdlib>

#include "calendar/calendar.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fputs("usage: event_bits PLANET EVENT LATITUDE LONGITUDE YEAR DAYS\n", stderr);
        return 2;
    }
    pe::RunSettings s;
    s.planet = static_cast<pe::PlanetIndex>(std::atoi(argv[1]));
    s.eventKind = static_cast<pe::EventKind>(std::atoi(argv[2]));
    s.site.latitude = std::strtold(argv[3], nullptr);
    s.site.longitude = std::strtold(argv[4], nullptr);
    pe::CivilDate date{1, 1, static_cast<pe::Int16>(std::atoi(argv[5]))};
    const long days = std::atol(argv[6]);
    const pe::SearchConstants constants = pe::PrepareSearch(s);
    pe::ElementArrays elements;
    for (long i = 0; i < days; ++i) {
        const pe::DailyEvents found = pe::SearchDailyEvent(date, s, constants, elements);
        std::printf("%d", found.count);
        for (int k = 0; k < found.count; ++k) std::printf(" %a", found.time[k].value());
        std::printf("\n");
        if (!pe::NextCalendarDate(date)) break;
    }
    return 0;
}
