#include <cmath>
#include <cstdlib>

#include "calendar/day_number.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr long long SecondsPerDay = 86400;

// Digits of a value of 0 or more, at least width of them: snprintf costs more
// than a row's search in CSV and JSON runs.
void AppendDigits(std::string& text, long long value, int width)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (end - p < width) *--p = '0';
    text.append(p, static_cast<std::size_t>(end - p));
}

// Two digits of 0 to 99 at p.
void PutTwo(char* p, long long v)
{
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
}

void AppendClock(std::string& text, long long secondsOfDay)
{
    const long long hours = secondsOfDay / 3600;
    if (hours > 99) {
        AppendDigits(text, hours, 2);
        text += ':';
        AppendDigits(text, secondsOfDay / 60 % 60, 2);
        text += ':';
        AppendDigits(text, secondsOfDay % 60, 2);
        return;
    }
    char clock[8] = {0, 0, ':', 0, 0, ':', 0, 0};
    PutTwo(clock, hours);
    PutTwo(clock + 3, secondsOfDay / 60 % 60);
    PutTwo(clock + 6, secondsOfDay % 60);
    text.append(clock, sizeof clock);
}

void AppendDate(std::string& text, const CivilDate& date)
{
    if (date.year >= 0 && date.year <= 9999) {
        char digits[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
        PutTwo(digits, date.year / 100);
        PutTwo(digits + 2, date.year % 100);
        PutTwo(digits + 5, date.month);
        PutTwo(digits + 8, date.day);
        text.append(digits, sizeof digits);
        return;
    }
    if (date.year < 0) text += '-';
    AppendDigits(text, std::abs(date.year), 4);
    text += '-';
    AppendDigits(text, date.month, 2);
    text += '-';
    AppendDigits(text, date.day, 2);
}

std::string ClockText(long long secondsOfDay)
{
    std::string text;
    text.reserve(8);
    AppendClock(text, secondsOfDay);
    return text;
}

}  // namespace

std::string CsvField(const std::string& text)
{
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string q = "\"";
    for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string DateText(const CivilDate& date)
{
    std::string text;
    text.reserve(11);
    AppendDate(text, date);
    return text;
}

std::string OffsetText(int offsetSeconds)
{
    std::string text;
    text.reserve(9);
    const int a = std::abs(offsetSeconds);
    text += offsetSeconds < 0 ? '-' : '+';
    AppendDigits(text, a / 3600, 2);
    text += ':';
    AppendDigits(text, a / 60 % 60, 2);
    if (a % 60 != 0) {
        text += ':';
        AppendDigits(text, a % 60, 2);
    }
    return text;
}

bool HasMoon(const TableHeading& heading)
{
    for (const Column& c : heading.columns)
        if (c.body == Body::Moon) return true;
    return false;
}

std::string IlluminatedText(const EventRow& row)
{
    if (row.state != DayState::Event || row.illuminated < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", row.illuminated);
    return text;
}

std::string MinuteText(long double localHours)
{
    Int16 h = 0, m = 0;
    SplitHours(Real48(localHours), h, m);
    int hours = h, minutes = m;
    if (minutes == 60) {
        ++hours;
        minutes = 0;
    }
    std::string text;
    text.reserve(5);
    AppendDigits(text, hours, 2);
    text += ':';
    AppendDigits(text, minutes, 2);
    return text;
}

std::string_view StateMark(DayState state)
{
    switch (state) {
    case DayState::Up: return "****";
    case DayState::Down: return "----";
    case DayState::None: return "....";
    case DayState::Event: break;
    }
    return {};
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
    f.ut.reserve(21);
    AppendDate(f.ut, utDate);
    f.ut += 'T';
    AppendClock(f.ut, ut);
    f.ut += 'Z';
    return f;
}

}  // namespace pe
