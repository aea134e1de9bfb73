// The options of the command line: one row per option, each with the parser
// of its value; the scan of the arguments over the rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/request.hpp"

namespace pe {

// The options as typed: the request being built, and what was given, for
// the checks of combinations and the defaults that follow.
struct ParsedOptions {
    Request request;
    bool help = false;
    bool version = false;
    bool startGiven = false;
    bool daysGiven = false;
    bool zoneGiven = false;
    bool tzGiven = false;
    bool formatGiven = false;
    bool outputGiven = false;
    bool dirGiven = false;
    std::string eventText;  // --event as typed, to tell a named dawn or dusk from one implied by all
};

// One option: its long name, whether it takes a value, and what the value
// (empty for a flag) does to the options; a bad value throws BadOption.
struct OptionRow {
    const char* name;
    bool takesValue;
    void (*apply)(ParsedOptions& options, const std::string& value);
};

// The table of every option, in the order of the help text.
const std::vector<OptionRow>& OptionTable();

// The option of that long name (without the dashes), or null.
const OptionRow* FindOption(std::string_view name);

// ParseOptions
//
// Given:
//   args        the arguments, without the program's name
// Returned:
//   the options as typed, with the request's classic defaults (Bucharest,
//   zone 2) where none was given
//
// Notes:
//  1. Throws BadOption for an unknown option, a missing or bad value, or an
//     argument that is not an option; the combinations are CheckOptions'.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace pe
