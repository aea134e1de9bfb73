/*
 * Builds each result line as one string and then sends it to a ResultLineSink. The two public
 * writers format through LineHead, which lays out the part common to single and pair lines, and
 * hand the text to WriteLine, which decides where it goes. Hours and minutes are printed exactly
 * as passed, so a 60 from SplitHours appears as 60. Nothing is kept between calls.
 */
#include <cmath>
#include <string>

#include "output/output.hpp"

namespace pe {

namespace {

constexpr std::size_t NameWidth = 7;
constexpr std::size_t DayWidth = 2;
constexpr std::size_t MonthWidth = 2;
constexpr std::size_t YearWidth = 4;
constexpr std::size_t HoursWidth = 2;
constexpr std::size_t MinutesWidth = 2;

// Pads but never cuts: a text longer than width shifts the rest of the line right. The size test
// also keeps the unsigned subtraction from wrapping to a huge count.
void AppendRight(std::string& line, std::string_view text, std::size_t width)
{
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

void AppendNumber(std::string& line, int value, std::size_t width)
{
    AppendRight(line, std::to_string(value), width);
}

// For Marte rising on 5 March 2024 at 6 h 7 min this gives "  Marte rasarit  5. 3.2024 :    6  7".
// The phenomenon word is not padded, so the dates line up only among lines of the same kind.
std::string LineHead(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours, Int16 minutes,
                     std::string_view planetName)
{
    std::string line;
    line.reserve(64);
    AppendRight(line, planetName, NameWidth);
    line += ' ';
    line += PhenomenonWord(kind);
    line += ' ';
    AppendNumber(line, day, DayWidth);
    line += '.';
    AppendNumber(line, month, MonthWidth);
    line += '.';
    AppendNumber(line, year, YearWidth);
    line += " :   ";
    AppendNumber(line, hours, HoursWidth);
    line += ' ';
    AppendNumber(line, minutes, MinutesWidth);
    return line;
}

}  // namespace

// Both parts carry the sign: -1.25 gives -1 and -15, while -0.5 gives 0 and -30, its sign left in
// the minutes alone. The whole hours must fit Int16.
void SplitHours(const Real48& value, Int16& hours, Int16& minutes)
{
    const long double v = value;
    const long double whole = truncl(v);
    hours = static_cast<Int16>(whole);
    // nearbyintl rounds half to even in the default rounding mode: 22.5 -> 22, 7.5 -> 8.
    minutes = static_cast<Int16>(nearbyintl((v - whole) * 60.0L));
}

std::string_view PhenomenonWord(EventKind kind)
{
    switch (kind) {
    case Rising: return "rasarit";
    case Setting: return "apus";
    case MeridianTransit: return "trecere la meridian";
    default: return {};
    }
}

std::string_view PlanetName(PlanetIndex planet)
{
    constexpr std::string_view names[] = {"Mercur", "Venus",  "Marte", "Jupiter",
                                          "Saturn", "Uranus", "Neptun"};
    // The range test must precede the indexing; names follows the order of PlanetIndex, with
    // FirstPlanet at index 0.
    if (planet < FirstPlanet || planet > LastPlanet) return {};
    return names[planet - FirstPlanet];
}

std::string_view ResultFileName(EventKind kind)
{
    switch (kind) {
    case Rising: return "raspl.dat";
    case Setting: return "appl.dat";
    case MeridianTransit: return "tmpl.dat";
    default: return {};
    }
}

std::string FormatEventLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours,
                            Int16 minutes, std::string_view planetName)
{
    return LineHead(day, month, year, kind, hours, minutes, planetName);
}

std::string FormatEventPairLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours1,
                                Int16 minutes1, Int16 hours2, Int16 minutes2,
                                std::string_view planetName)
{
    // The first time goes through LineHead, so a pair line starts with the same text as the single
    // line for that time.
    std::string line = LineHead(day, month, year, kind, hours1, minutes1, planetName);
    line += " ; ";
    AppendNumber(line, hours2, HoursWidth);
    line += ' ';
    AppendNumber(line, minutes2, MinutesWidth);
    return line;
}

namespace {

// An empty ResultFileName marks a kind without a file, whose line reaches the console alone.
void WriteLine(EventKind kind, const std::string& line, ResultLineSink& out)
{
    // The file line goes first, so the file never lacks a line the console showed.
    if (!ResultFileName(kind).empty()) out.WriteFileLine(line);
    out.WriteConsoleLine(line);
}

}  // namespace

void WriteEventLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours, Int16 minutes,
                    std::string_view planetName, ResultLineSink& out)
{
    WriteLine(kind, FormatEventLine(day, month, year, kind, hours, minutes, planetName), out);
}

void WriteEventPairLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours1,
                        Int16 minutes1, Int16 hours2, Int16 minutes2, std::string_view planetName,
                        ResultLineSink& out)
{
    WriteLine(kind,
              FormatEventPairLine(day, month, year, kind, hours1, minutes1, hours2, minutes2, planetName),
              out);
}

}  // namespace pe
