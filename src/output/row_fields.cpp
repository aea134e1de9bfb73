#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr long long SecondsPerDay = 86400;

std::string ClockText(long long secondsOfDay)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", secondsOfDay / 3600, secondsOfDay / 60 % 60,
                  secondsOfDay % 60);
    return text;
}

}  // namespace

std::string DateText(const CivilDate& date)
{
    char text[24];
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", date.year < 0 ? "-" : "", std::abs(date.year),
                  date.month, date.day);
    return text;
}

std::string OffsetText(int offsetSeconds)
{
    char text[16];
    const int a = std::abs(offsetSeconds);
    const char sign = offsetSeconds < 0 ? '-' : '+';
    if (a % 60 != 0)
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", sign, a / 3600, a / 60 % 60, a % 60);
    else
        std::snprintf(text, sizeof text, "%c%02d:%02d", sign, a / 3600, a / 60 % 60);
    return text;
}

RowFields FieldsOf(const EventRow& row)
{
    RowFields f;
    f.date = DateText(row.localDate);
    f.utcOffset = OffsetText(row.offsetSeconds);
    if (row.state != DayState::Event) return f;
    // The UT instant truncated to the whole second; the local time is that
    // second plus the offset, so the two fields always differ by the offset.
    long long ut = static_cast<long long>(floorl(row.ut.hours * 3600.0L));
    DayNumber utDay = row.ut.day + ut / SecondsPerDay - (ut < 0 && ut % SecondsPerDay ? 1 : 0);
    ut -= (utDay - row.ut.day) * SecondsPerDay;
    long long local = ut + row.offsetSeconds + (utDay - row.localDay) * SecondsPerDay;
    // The local date's own clock: 0 to 24 h (the rule's date and the truncated
    // second can only disagree by the last fraction of a second at midnight).
    if (local < 0) local = 0;
    if (local >= SecondsPerDay) local = SecondsPerDay - 1;
    f.localTime = ClockText(local);
    const CivilDate utDate = utDay == row.localDay ? row.localDate : CivilDateOfDayNumber(utDay);
    f.ut = DateText(utDate) + "T" + ClockText(ut) + "Z";
    return f;
}

}  // namespace pe
