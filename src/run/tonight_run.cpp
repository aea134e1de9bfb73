#include "run/tonight_run.hpp"

namespace pe {

int RunTonight(const Request&) { return 0; }

}  // namespace pe
