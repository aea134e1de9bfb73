// The help text of the command line, made from the option table's rows.
#pragma once

#include <string>

#include "cli/options.hpp"

namespace pe {

// The lines of one option in --help: "  --planet P       " and its text,
// the text's further lines indented to the same column.
std::string OptionHelp(const OptionRow& row);

// The usage and the options, as --help prints them.
std::string UsageText();

}  // namespace pe
