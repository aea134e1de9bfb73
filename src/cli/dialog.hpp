// The interactive program: its screens and its dialog.
#pragma once

#include <string>
#include <vector>

namespace pe {

// The texts of the screens.
std::vector<std::string> BannerLines();
std::vector<std::string> SummaryLines();

// The interactive run: banner, dialog, walk until a key, summary.
// Returns the exit status.
int RunProgram();

}  // namespace pe
