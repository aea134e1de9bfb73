// The batch run: the options of the command line instead of the dialog.
#pragma once

#include <string>
#include <vector>

namespace pe {

// The batch run of the command-line options (argv without the program
// name). Returns the exit status.
int RunBatch(const std::vector<std::string>& args);

// The exit status of a batch run that ran out of memory (std::bad_alloc
// reached the program's entry): one line says so, and the run's files are
// left as they were.
inline constexpr int OutOfMemoryStatus = 71;

}  // namespace pe
