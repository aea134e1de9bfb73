// Pins the stored bits of the daily search's results, so that a change in
// the order of an operation or in a store point anywhere in the chain is
// seen even where it moves no minute of a result line. A change here must be
// explained: the numbers below are the method's as this build computes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "calendar/calendar.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"

namespace pe {
namespace {

std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// The bits of every event time of every planet for `days` walk dates.
std::uint64_t EventBits(long double latitude, long double longitude, EventKind kind, CivilDate date, int days)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (PlanetIndex planet = FirstPlanet; planet <= LastPlanet; ++planet) {
        RunSettings s;
        s.site.latitude = latitude;
        s.site.longitude = longitude;
        s.planet = planet;
        s.eventKind = kind;
        ElementArrays elements;
        CivilDate d = date;
        for (int i = 0; i < days; ++i) {
            const DailyEvents found = SearchDailyEvent(d, s, elements);
            hash = Fnv1a(hash, &found.count, sizeof found.count);
            for (int k = 0; k < found.count; ++k) {
                const double t = found.time[k].value();
                hash = Fnv1a(hash, &t, sizeof t);
            }
            NextCalendarDate(d);
        }
    }
    return hash;
}

TEST(BitPin, EventTimesOfEveryPlanetAtThreeSitesAndThreeEras)
{
    const struct {
        const char* site;
        long double latitude, longitude;
        CivilDate start;
        EventKind kind;
        std::uint64_t bits;
    } cases[] = {
        {"Bucharest 2024", 44.4139L, 1.7397541L, {1, 1, 2024}, Rising, 0x8717d10965f48e94ull},
        {"Bucharest 2024", 44.4139L, 1.7397541L, {1, 1, 2024}, Setting, 0xd21c3160515dd5d2ull},
        {"Bucharest 2024", 44.4139L, 1.7397541L, {1, 1, 2024}, MeridianTransit, 0x6cf3e57738ac8de7ull},
        {"60 N -1500", 60.0L, 0.7167L, {1, 3, -1500}, Rising, 0x8de78fa43d58c8eeull},
        {"60 N -1500", 60.0L, 0.7167L, {1, 3, -1500}, Setting, 0x0fdb0c5b887ba92cull},
        {"33.9 S 8000", -33.9L, 1.2267L, {1, 6, 8000}, Rising, 0x5f40e0f66041c41full},
        {"33.9 S 8000", -33.9L, 1.2267L, {1, 6, 8000}, MeridianTransit, 0x3b1fbdba2b7aa6e1ull},
        {"70 N 2026, polar days", 70.0L, 1.25L, {1, 5, 2026}, Setting, 0x25f213635fc3a99aull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventBits(c.latitude, c.longitude, c.kind, c.start, 120), c.bits)
            << c.site << ", event kind " << c.kind;
    }
}

}  // namespace
}  // namespace pe
