// The values of the options, one parser each: text in, a value out, or a
// BadOption naming the option and what it expected. Shared by every front
// end that takes the batch options, so that they say the same words.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.hpp"
#include "cli/bad_option.hpp"
#include "cli/option_range.hpp"
#include "common/events.hpp"
#include "common/types.hpp"
#include "run/request.hpp"

namespace pe {

inline constexpr unsigned MaxJobs = 1024;

std::string Lower(std::string_view text);
// The comma-separated items of a value, lower-cased.
std::vector<std::string> Items(const std::string& value);

// WithoutUnit
//
// Given:
//   value   an option's value as typed: "4205m", "4205 m", " 15 hPa "
//   units   the spellings of the value's unit ("m"), compared in any case
// Returned:
//   the value without blanks at its ends and without a unit written after
//   its number ("4205"); the value trimmed where it has none
std::string WithoutUnit(const std::string& value, std::initializer_list<std::string_view> units);

// The word of words a typing error or two from word ("satrun": "saturn"),
// or "" when none is that close.
std::string Closest(const std::string& word, const std::vector<std::string>& words);

// A whole number from low to high; `expected` ends the message.
long ParseWhole(std::string_view option, const std::string& value, long low, long high, const char* expected);
// A real number from low to high, stored as a Real48; `range` names the range.
Real48 ParseRealOption(std::string_view option, const std::string& value, long double low, long double high,
                       const char* range);
// A decimal number from low to high, as a double; `range` names the range.
double ParseDecimalOption(std::string_view option, const std::string& value, double low, double high,
                          const char* range);

// The same over an option's range: the message is "expected " and the
// range's text ("expected metres from 0 to 9000").
long ParseWhole(std::string_view option, const std::string& value, const OptionRange& range);
Real48 ParseRealOption(std::string_view option, const std::string& value, const OptionRange& range);
double ParseDecimalOption(std::string_view option, const std::string& value, const OptionRange& range);
double ParseDegreesOption(std::string_view option, const std::string& value, const OptionRange& range);

std::vector<Body> ParseBodies(const std::string& value);
// The words --planet and --event take besides the classic numbers: the
// English names, all and the Romanian names.
std::vector<std::string> BodyOptionWords();
std::vector<std::string> EventOptionWords();

// The words --phenomena takes: all, the groups, the year's phenomena's names.
std::vector<std::string> ListedOptionWords();
std::vector<Phenomenon> ParseEvents(const std::string& value);

// The groups --phenomena takes besides each phenomenon's name: "seasons",
// "apsides", "conjunctions", "oppositions", "elongations", "stations",
// "appulses", "eclipses", "transits"; every Listed row is in one.
struct ListedGroup {
    std::string_view word;
    std::vector<Phenomenon> members;
};
const std::vector<ListedGroup>& ListedGroups();

// ParseListed
//
// --phenomena's list: "all" (or empty), groups and the Listed rows' names,
// in the phenomena's order; throws BadOption for another word.
std::vector<Phenomenon> ParseListed(const std::string& value);
// A real option as a double within [low, high] (BadOption otherwise).
double ParseDegreesOption(std::string_view option, const std::string& value, double low, double high,
                          const char* range);
// YYYY-MM-DD, years -32768 to 32767, an existing date of the calendar.
CivilDate ParseStart(const std::string& value);
// The same for any option's date: the message names the option.
CivilDate ParseDate(std::string_view option, const std::string& value);
OutputFormat ParseFormat(const std::string& value);
MethodKind ParseMethod(const std::string& value);
Layout ParseLayout(const std::string& value);

// The processors, at most MaxJobs.
int DefaultJobs();

}  // namespace pe
