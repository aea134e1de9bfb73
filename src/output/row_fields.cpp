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
    // Filled from the end backwards, as the lowest digit comes first: 7 at width 2 stores '7',
    // then '0', giving "07". The padding uses the same buffer, so width must stay within its 24
    // characters.
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    // The body runs once even for 0, which therefore yields a digit.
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

// Needs 0 or more seconds; 3725 gives "01:02:05". Hours above 99 don't fit PutTwo's two digits and
// take the slower path.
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
    // The common years are written as two pairs, 2024 as 20 and 24. Others go through AppendDigits
    // with the sign put first, so -44 gives "-0044".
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

}  // namespace

std::string CsvField(const std::string& text)
{
    // An empty text counts as plain; testing for it first keeps front and back from being called
    // on an empty string.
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
    // Dividing the absolute value keeps minus signs out of the minutes: -12600 gives "-03:30", and
    // 6264 gives "+01:44:24".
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
    // A negative illuminated means there is no fraction to show.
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
    // A time of the date's last half minute stays on its date: 23:59, never 24:00.
    if (hours >= 24) {
        hours = 23;
        minutes = 59;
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

namespace {

// The instant of an event row in ticks (perSecond of them a second): its UT
// date, the ticks of that date and of the local date.
struct Ticks {
    DayNumber utDay;
    long long ut, local;
};

Ticks TicksOf(const EventRow& row, long long perSecond)
{
    // The UT instant rounded to the nearest tick; the local time is that tick
    // plus the offset, so the two always differ by the offset.
    const long long perDay = SecondsPerDay * perSecond;
    long long ut = llroundl(row.ut.hours * 3600.0L * static_cast<long double>(perSecond));
    long long local = ut + row.offsetSeconds * perSecond + (row.ut.day - row.localDay) * perDay;
    // An event keeps its own local date: a time that would round to 24:00:00
    // stays at the date's last tick (23:59:59), one a fraction of a second
    // before the date's midnight by the rule's reckoning at its first. The UT
    // moves with it, so that the fields still differ by the offset (by a
    // second at most: the rounding's; beyond that the row's date is the
    // rule's and the clock alone is held within the date).
    if (local >= perDay) {
        if (local - (perDay - 1) <= perSecond) ut -= local - (perDay - 1);
        local = perDay - 1;
    } else if (local < 0) {
        if (-local <= perSecond) ut -= local;
        local = 0;
    }
    const DayNumber utDay = row.ut.day + ut / perDay - (ut < 0 && ut % perDay ? 1 : 0);
    ut -= (utDay - row.ut.day) * perDay;
    return {utDay, ut, local};
}

}  // namespace

UtSecond RoundedUt(const EventRow& row)
{
    const Ticks t = TicksOf(row, 1);
    return {t.utDay, t.ut};
}

RowFields FieldsOf(const EventRow& row, Precision precision)
{
    RowFields f;
    f.date = DateText(row.localDate);
    f.utcOffset = OffsetText(row.offsetSeconds);
    if (row.state != DayState::Event) return f;
    const long long perSecond = precision == Precision::Milliseconds ? 1000 : 1;
    const auto [utDay, ut, local] = TicksOf(row, perSecond);
    const auto clock = [perSecond](std::string& text, long long ticks) {
        AppendClock(text, ticks / perSecond);
        if (perSecond > 1) {
            text += '.';
            AppendDigits(text, ticks % perSecond, 3);
        }
    };
    f.localTime.reserve(12);
    clock(f.localTime, local);
    const CivilDate utDate = utDay == row.localDay ? row.localDate : CivilDateOfDayNumber(utDay);
    f.ut.reserve(25);
    AppendDate(f.ut, utDate);
    f.ut += 'T';
    clock(f.ut, ut);
    f.ut += 'Z';
    return f;
}

}  // namespace pe
