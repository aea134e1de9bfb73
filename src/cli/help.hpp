// The help text of the command line.
#pragma once

namespace pe {

// The usage and the options, as --help prints them.
const char* UsageText();

}  // namespace pe
