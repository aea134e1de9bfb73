// planet-events serve: the web page and the JSON service.
#pragma once

#include <string>
#include <vector>

namespace pe {

// RunServe
//
// Given:
//   args   the arguments after "serve": --bind ADDR (default 127.0.0.1),
//          --port N (default 8080), --threads N (the pool; default the
//          processors), --time-limit SECONDS (one request's; default 10)
// Returned:
//   the exit status: 0 after SIGINT or SIGTERM (the requests already read
//   are answered first, within a grace of 5 s); 2 for a bad option; 1 when
//   the address cannot be bound (the reason on standard error)
//
// Notes:
//  1. One line per request on standard error: the UTC time, the method, the
//     path, the status and the milliseconds taken.
//  2. The HTTP engine and its bounds: http_engine.hpp.
int RunServe(const std::vector<std::string>& args);

}  // namespace pe
