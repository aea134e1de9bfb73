// Result output: a time in hours split into hours and minutes, and the
// result lines on the console and in the result file.
#pragma once

#include <string>
#include <string_view>

#include "common/types.hpp"

namespace pe {

// SplitHours
//
// Given:
//   value     hours
// Returned:
//   hours     value truncated toward zero
//   minutes   the fraction times 60, rounded half to even: 0 to 60 for a
//             value of 0 or more (7.9999 gives 7 h 60 min), 0 or less for a
//             negative value
void SplitHours(const Real48& value, Int16& hours, Int16& minutes);

// The phenomenon word of an EventKind ("rasarit", "apus",
// "trecere la meridian"); empty outside 1 to 3.
std::string_view PhenomenonWord(EventKind kind);

// The planet name of a PlanetIndex ("Mercur" ... "Neptun"); empty outside 1 to 7.
std::string_view PlanetName(PlanetIndex planet);

// The result file name of an EventKind ("raspl.dat", "appl.dat", "tmpl.dat");
// empty outside 1 to 3.
std::string_view ResultFileName(EventKind kind);

// The text of a result line, without its line end:
//   name (7, right) ' ' word ' ' day(2) '.' month(2) '.' year(4) " :   " hours(2) ' ' minutes(2)
// and for a pair line " ; " hours2(2) ' ' minutes2(2). Numbers are right-aligned
// with blanks; a longer number or name widens the line.
std::string FormatEventLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours,
                            Int16 minutes, std::string_view planetName);
std::string FormatEventPairLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours1,
                                Int16 minutes1, Int16 hours2, Int16 minutes2,
                                std::string_view planetName);

// Where result lines go: the result file (each line ended by CR LF) and the
// console (a plain new line). Implemented by the program's platform layer.
class ResultLineSink {
public:
    virtual ~ResultLineSink() = default;
    virtual void WriteFileLine(std::string_view line) = 0;
    virtual void WriteConsoleLine(std::string_view line) = 0;
};

// WriteEventLine, WriteEventPairLine
//
// Write one result line: first to the result file (only for an EventKind of
// 1 to 3, the kinds that have a file), then to the console.
void WriteEventLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours, Int16 minutes,
                    std::string_view planetName, ResultLineSink& out);
void WriteEventPairLine(Int16 day, Int16 month, Int16 year, EventKind kind, Int16 hours1,
                        Int16 minutes1, Int16 hours2, Int16 minutes2, std::string_view planetName,
                        ResultLineSink& out);

}  // namespace pe
