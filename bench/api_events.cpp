// The library's Events timed in-process, for bench/library_speed.py: one
// body and phenomenon at a site in a fixed zone, a span of dates, several
// rounds; prints the events found and each round's seconds.
//
//   api_events BODY EVENT LAT LON ZONE START DAYS ROUNDS
#include <planet_events/planet_events.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 9) {
        std::fprintf(stderr, "usage: api_events BODY EVENT LAT LON ZONE YYYY-MM-DD DAYS ROUNDS\n");
        return 2;
    }
    planet_events::Query q;
    q.bodies = {argv[1]};
    q.events = {argv[2]};
    q.site.latitude = std::atof(argv[3]);
    q.site.longitude = std::atof(argv[4]);
    q.zone.hours = std::atoi(argv[5]);
    const std::string start = argv[6];
    q.start = planet_events::Date{std::stoi(start.substr(0, 4)), std::stoi(start.substr(5, 2)), std::stoi(start.substr(8, 2))};
    q.days = std::atol(argv[7]);
    q.method = "accurate";
    const int rounds = std::atoi(argv[8]);
    for (int round = 0; round < rounds; ++round) {
        long events = 0;
        const auto t0 = std::chrono::steady_clock::now();
        planet_events::Events(q, [&events](const planet_events::Row& r) {
            if (r.state == planet_events::State::Event) ++events;
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%ld %.6f\n", events, seconds);
    }
    return 0;
}
