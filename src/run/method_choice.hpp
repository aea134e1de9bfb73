// The choice of a search method for a batch run.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "common/events.hpp"
#include "common/sky_options.hpp"
#include "common/types.hpp"
#include "search/search_method.hpp"

namespace pe {

// The accurate method's store of geocentric nodes (accurate/node_store.hpp).
class NodeStore;

// The sky one run computes for all its method objects: a node store shared
// by every thread and site of a run (or every request of a server). Its
// generations each hold up to `bytes` (0: the store's default). manySites:
// the places at the search's sampling instants are kept too (the same for
// every site), for Delta T fixed at deltaTSeconds or the observed one
// (nothing), and read by the runs of that setting alone.
std::shared_ptr<NodeStore> MakeSharedSky(std::size_t bytes = 0, bool manySites = false,
                                         std::optional<double> deltaTSeconds = std::nullopt);

// The bytes of the store's generation in use.
std::size_t SharedSkyBytes(const NodeStore& nodes);

// classic: the program's own low-precision chain, the default and the
// interactive program's; accurate: ERFA's places and a search to the second.
enum class MethodKind { Classic, Accurate };
inline constexpr std::array<MethodKind, 2> MethodKinds = {MethodKind::Classic, MethodKind::Accurate};

// MakeSearchMethod
//
// Given:
//   kind   the method
//   site   latitude and longitude, degrees (the classic method takes its
//          hours at its door, ClassicSiteOf)
//   sky    the observer's horizon, height and air (the accurate method's;
//          the classic method keeps its own circles)
//   nodes  the accurate method's shared sky (MakeSharedSky), or null for a
//          store of the object's own; the classic method has none
// Returned:
//   a fresh method object: one per run (and per thread), since a method keeps
//   what it computed between calls that come in time order
std::unique_ptr<SearchMethod> MakeSearchMethod(MethodKind kind, const GeoSite& site,
                                               const SkyOptions& sky = {},
                                               const std::shared_ptr<NodeStore>& nodes = nullptr);

// MethodRangeProblem
//
// Given:
//   kind               the method
//   firstDay, lastDay  the first and the last local date of the run (day numbers)
// Returned:
//   nothing when the method serves those dates; otherwise the one-line reason
//   to refuse the run
std::optional<std::string> MethodRangeProblem(MethodKind kind, DayNumber firstDay, DayNumber lastDay);

// MethodFor
//
// Given:
//   body    a body
//   event   a phenomenon of it, or nothing for any of its phenomena
// Returned:
//   the name of the first method (of MethodKinds) that supports it, asked
//   of each method (Supports); empty when none does
std::string MethodFor(Body body, std::optional<Phenomenon> event);

// MethodOffers
//
// The words of the phenomena a method supports for some body, in the order
// of the day: "dawn, rise, transit, set and dusk".
std::string MethodOffers(const SearchMethod& method);

}  // namespace pe
