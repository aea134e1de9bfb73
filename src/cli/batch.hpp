// The batch run: the options of the command line instead of the dialog.
#pragma once

#include <string>
#include <vector>

namespace pe {

// The batch run of the command-line options (argv without the program
// name). Returns the exit status.
int RunBatch(const std::vector<std::string>& args);

}  // namespace pe
