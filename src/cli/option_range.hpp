// The range of an option's value, written once: the option's row, its
// parser's message, the help text and every other reader of the same value
// (the sites file's columns, the page's fields) take it from here.
#pragma once

#include <string>

namespace pe {

// The values from low to high, inclusive, in a unit ("metres"): messages say
// "expected metres from 0 to 9000", the help "0 to 9000".
struct OptionRange {
    double low;
    double high;
    const char* unit;
};

// "0 to 9000": the bounds as the help and the messages write them (whole
// numbers without a fraction).
std::string RangeBounds(const OptionRange& range);

// "metres from 0 to 9000".
std::string RangeText(const OptionRange& range);

// The ranges read outside the option table too.
inline constexpr OptionRange LatDegreesRange{-90, 90, "degrees"};    // --lat, the sites file's lat
inline constexpr OptionRange LonDegreesRange{-180, 180, "degrees"};  // --lon, the sites file's lon
inline constexpr OptionRange ElevationRange{0, 9000, "metres"};    // --elevation, the sites file's elevation
inline constexpr OptionRange HorizonRange{-10, 80, "degrees"};     // --horizon
inline constexpr OptionRange PressureRange{300, 1100, "hPa"};      // --pressure
inline constexpr OptionRange TemperatureRange{-80, 60, "degrees Celsius"};  // --temperature

}  // namespace pe
