// The texts every front end and writer shares: JSON and markup escapes,
// UTF-8 well-formedness, coordinates in degrees with their hemispheres,
// month names and body titles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/events.hpp"

namespace pe {

// The contents of a JSON string: quotes, backslashes and control characters
// escaped, a byte that starts no well-formed UTF-8 character written as
// \ufffd (JSON is UTF-8 throughout, so a stray byte would spoil the document).
std::string JsonText(std::string_view text);

// The same in double quotes: a whole JSON string.
std::string JsonString(std::string_view text);

// The text with &, <, > and " written as entities, for HTML and SVG (text
// and attribute values alike).
std::string MarkupText(std::string_view text);

// The length of the well-formed UTF-8 character at text[i] (1 for ASCII), or
// 0 for a byte that starts none there: no overlong forms, no surrogates,
// nothing past U+10FFFF, no sequence cut by the end of the text.
std::size_t Utf8Length(std::string_view text, std::size_t i);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// CoordinateText
//
// A latitude or longitude in degrees with four decimals (a ten-thousandth of
// a degree is some 11 m) and its hemisphere's letter.
//
// Given:
//   degrees   north or east positive
//   axis      which of the two, for the letter (N/S, E/W)
//   style     Typed "44.4268N", as --lat and --lon take it back;
//             Spaced "44.4268 N", for text tables;
//             Marked "44.4268° N", for pages and charts
enum class Axis { Latitude, Longitude };
enum class DegreeStyle { Typed, Spaced, Marked };
std::string CoordinateText(double degrees, Axis axis, DegreeStyle style);

// "January" ... "December" of a month 1 to 12; "Jan" ... "Dec" are its first
// three letters.
std::string_view MonthName(int month);
std::string_view ShortMonthName(int month);

// "Mercury" ... "Moon": the body's name as a title.
std::string BodyTitle(Body body);

// The text with its first letter, if a lower-case ASCII letter, in capitals.
std::string Capitalised(std::string_view text);

}  // namespace pe
