// Two searches at once on two threads: a year of every body's every event
// at Cluj-Napoca beside ten years of Mars at Santiago, each thread timed.
//
//   c++ -std=c++17 -pthread two_searches.cpp $(pkg-config --cflags --libs planet-events)
#include <planet_events/planet_events.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace pe = planet_events;

namespace {

using Clock = std::chrono::steady_clock;

struct Span {
    double from = 0, to = 0;  // milliseconds after the start of main
    std::size_t rows = 0;
};

Span Timed(Clock::time_point zero, const pe::Query& query)
{
    Span span;
    span.from = std::chrono::duration<double, std::milli>(Clock::now() - zero).count();
    span.rows = pe::Events(query).rows.size();
    span.to = std::chrono::duration<double, std::milli>(Clock::now() - zero).count();
    return span;
}

}  // namespace

int main()
{
    pe::Query year;
    year.site.place = "Cluj-Napoca";
    year.bodies = {"all", "sun", "moon"};
    year.events = {"all"};
    year.year = 2027;

    pe::Query mars;
    mars.site.latitude = -33.45;
    mars.site.longitude = -70.67;
    mars.zone.tz = "America/Santiago";
    mars.bodies = {"mars"};
    mars.events = {"rise", "set", "transit"};
    mars.start = pe::Date{2027, 1, 1};
    mars.end = pe::Date{2036, 12, 31};

    const Clock::time_point zero = Clock::now();
    Span first, second;
    std::thread other([&] { second = Timed(zero, mars); });
    first = Timed(zero, year);
    other.join();
    std::printf("thread 1: a year of every body at Cluj-Napoca, %zu rows, from %.1f ms to %.1f ms\n", first.rows,
                first.from, first.to);
    std::printf("thread 2: ten years of Mars at Santiago,      %zu rows, from %.1f ms to %.1f ms\n", second.rows,
                second.from, second.to);
    std::printf("side by side: %s\n", first.from < second.to && second.from < first.to ? "yes" : "no");
    return 0;
}
