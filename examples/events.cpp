// A week of the Sun's and the Moon's risings and settings at Cluj-Napoca,
// and tonight's sky at Bucharest, from the planet-events library.
//
//   c++ -std=c++17 events.cpp $(pkg-config --cflags --libs planet-events)
#include <planet_events/planet_events.hpp>

#include <cstdio>

namespace pe = planet_events;

// The row callback prints while the search runs, so the heading, which is the return value of
// Events, comes out after the rows. The last call is meant to fail: exit status 0 comes only
// through the BadQuery handler, and 1 means that no call threw.
int main()
{
    pe::Query query;
    query.site.place = "Cluj-Napoca";
    query.bodies = {"sun", "moon"};
    query.events = {"rise", "set"};
    query.start = pe::Date{2027, 6, 1};
    query.days = 7;
    try {
        const pe::Heading heading = pe::Events(query, [](const pe::Row& row) {
            // A row without an event has no instant: localHours means something only for
            // State::Event, so it must not be read here.
            if (row.state != pe::State::Event) {
                std::printf("%04d-%02d-%02d  %-4s %-4s  (none this date)\n", row.date.year, row.date.month,
                            row.date.day, row.body.c_str(), row.event.c_str());
                return;
            }
            // Parts of a second are cut off, not rounded. For localHours 20.625 this gives 74250,
            // printed as 20:37:30.
            const int second = static_cast<int>(row.localHours * 3600);
            std::printf("%04d-%02d-%02d  %-4s %-4s  %02d:%02d:%02d  UTC%+d\n", row.date.year, row.date.month,
                        row.date.day, row.body.c_str(), row.event.c_str(), second / 3600, second / 60 % 60,
                        second % 60, row.offsetSeconds / 3600);
        });
        std::printf("(%s, %.4f %.4f, %s, method %s)\n\n", heading.place.c_str(), heading.latitude,
                    heading.longitude, heading.zone.c_str(), heading.method.c_str());

        pe::NightQuery night;
        night.site.latitude = 44.43;
        night.site.longitude = 26.10;
        night.date = pe::Date{2027, 3, 15};
        const pe::Night tonight = pe::Tonight(night);
        std::printf("The night of 2027-03-15 at 44.43N 26.10E (%s): sunset %s, sunrise %s, the Moon %s\n",
                    tonight.heading.zone.c_str(), tonight.sunset->local.c_str(), tonight.sunrise->local.c_str(),
                    tonight.moonPhase.c_str());
        // An empty noWindow is the sign that windowStart, windowEnd and best are set, so only that
        // branch dereferences them.
        for (const pe::PlanetNight& p : tonight.planets)
            if (p.noWindow.empty())
                std::printf("  %-8s from %s to %s, best %s at %.0f degrees\n", p.planet.c_str(),
                            p.windowStart->local.c_str(), p.windowEnd->local.c_str(), p.best->local.c_str(),
                            p.bestAltitude);
            else
                std::printf("  %-8s %s\n", p.planet.c_str(), p.noWindow.c_str());

        // Only the place changes; bodies, events, start and days stay from the first search.
        query.site.place = "Clujj";  // a typing error: refused in the command line's words
        pe::Events(query);
    } catch (const pe::BadQuery& bad) {
        std::printf("\nrefused: %s\n", bad.what());
        return 0;
    }
    return 1;
}
