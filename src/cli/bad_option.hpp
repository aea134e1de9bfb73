// A bad option or value of the command line: the one line that says what is
// wrong, and whether the usage text follows it.
#pragma once

#include <string>

namespace pe {

inline constexpr int UsageStatus = 2;  // the command-line convention for a bad invocation

struct BadOption {
    std::string message;
    bool usage = true;  // followed by the hint of --help; a combination refused says its one line alone
};

}  // namespace pe
