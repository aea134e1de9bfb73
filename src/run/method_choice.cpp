#include "run/method_choice.hpp"

#include "accurate/accurate_method.hpp"
#include "accurate/node_store.hpp"
#include "classic/classic_method.hpp"

namespace pe {

std::shared_ptr<NodeStore> MakeSharedSky(std::size_t bytes)
{
    return std::make_shared<NodeStore>(bytes == 0 ? NodeStore::DefaultGenerationBytes : bytes);
}

std::size_t SharedSkyBytes(const NodeStore& nodes) { return nodes.Bytes(); }

std::unique_ptr<SearchMethod> MakeSearchMethod(MethodKind kind, const ObserverSite& site, const SkyOptions& sky,
                                               const std::shared_ptr<NodeStore>& nodes)
{
    if (kind == MethodKind::Accurate) {
        GeodeticSite g = GeodeticSiteOf(site);
        g.heightMetres = sky.elevationMetres;
        return std::make_unique<AccurateMethod>(g, sky, nodes);
    }
    return std::make_unique<ClassicMethod>(site);
}

std::optional<std::string> MethodRangeProblem(MethodKind kind, DayNumber firstDay, DayNumber lastDay)
{
    // The classic method serves every date of the walk's calendar.
    if (kind == MethodKind::Classic) return std::nullopt;
    return AccurateRangeProblem(firstDay, lastDay);
}

}  // namespace pe
