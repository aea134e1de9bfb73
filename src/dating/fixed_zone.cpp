/*
 * Names a constant offset and finds its local midnights: with +7200 seconds, a date begins at
 * 22:00 UT the day before.
 */
#include <cstdio>
#include <cstdlib>

#include "dating/local_zone.hpp"

namespace pe {

std::string FixedZone::Name() const
{
    char text[16];
    const int a = std::abs(offset_);
    std::snprintf(text, sizeof text, "UT%c%02d:%02d", offset_ < 0 ? '-' : '+', a / 3600, a / 60 % 60);
    return text;
}

UtInstant FixedZone::MidnightOf(DayNumber localDay) const
{
    return UtInstantOfSeconds(localDay, -static_cast<long long>(offset_));
}

}  // namespace pe
