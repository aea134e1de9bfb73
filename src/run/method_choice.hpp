// The choice of a search method for a batch run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/sky_options.hpp"
#include "common/types.hpp"
#include "search/search_method.hpp"

namespace pe {

// classic: the program's own low-precision chain, the default and the
// interactive program's; accurate: ERFA's places and a search to the second.
enum class MethodKind { Classic, Accurate };

// MakeSearchMethod
//
// Given:
//   kind   the method
//   site   latitude (degrees) and longitude (hours east)
//   sky    the observer's horizon, height and air (the accurate method's;
//          the classic method keeps its own circles)
// Returned:
//   a fresh method object: one per run (and per thread), since a method keeps
//   what it computed between calls that come in time order
std::unique_ptr<SearchMethod> MakeSearchMethod(MethodKind kind, const ObserverSite& site,
                                               const SkyOptions& sky = {});

// MethodRangeProblem
//
// Given:
//   kind               the method
//   firstDay, lastDay  the first and the last local date of the run (day numbers)
// Returned:
//   nothing when the method serves those dates; otherwise the one-line reason
//   to refuse the run
std::optional<std::string> MethodRangeProblem(MethodKind kind, DayNumber firstDay, DayNumber lastDay);

}  // namespace pe
