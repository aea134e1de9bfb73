/*
 * Turns a MethodKind into a working search method and answers what the methods can do. MethodFor
 * and MethodOffers keep no table of their own: they put the question to Supports of real method
 * objects, so a change in a method shows up in their answers. Only the accurate side uses the
 * shared node store, which the caller makes once and passes to each MakeSearchMethod call that is
 * to share it.
 */
#include "run/method_choice.hpp"

#include "accurate/accurate_method.hpp"
#include "accurate/node_store.hpp"
#include "classic/classic_method.hpp"
#include "common/event_names.hpp"

#include <algorithm>

namespace pe {

std::shared_ptr<NodeStore> MakeSharedSky(std::size_t bytes, bool manySites, std::optional<double> deltaTSeconds)
{
    return std::make_shared<NodeStore>(bytes == 0 ? NodeStore::DefaultGenerationBytes : bytes, manySites,
                                       deltaTSeconds);
}

std::size_t SharedSkyBytes(const NodeStore& nodes) { return nodes.Bytes(); }

std::unique_ptr<SearchMethod> MakeSearchMethod(MethodKind kind, const GeoSite& site, const SkyOptions& sky,
                                               const std::shared_ptr<NodeStore>& nodes)
{
    if (kind == MethodKind::Accurate) {
        return std::make_unique<AccurateMethod>(GeodeticSiteOf(site, sky.elevationMetres), sky, nodes);
    }
    return std::make_unique<ClassicMethod>(ClassicSiteOf(site));
}

std::optional<std::string> MethodRangeProblem(MethodKind kind, DayNumber firstDay, DayNumber lastDay)
{
    // The classic method serves every date of the walk's calendar.
    if (kind == MethodKind::Classic) return std::nullopt;
    return AccurateRangeProblem(firstDay, lastDay);
}

std::string MethodFor(Body body, std::optional<Phenomenon> event)
{
    for (MethodKind kind : MethodKinds) {
        // The default site is enough here: the object is asked only for Supports and Name, and no
        // search is run with it.
        const auto method = MakeSearchMethod(kind, GeoSite{});
        const bool supports =
            event ? method->Supports(body, *event)
                  : std::any_of(PhenomenonRows.begin(), PhenomenonRows.end(),
                                [&](const PhenomenonRow& row) { return method->Supports(body, row.event); });
        if (supports) return std::string(method->Name());
    }
    return {};
}

std::string MethodOffers(const SearchMethod& method)
{
    std::vector<std::string_view> words;
    for (Phenomenon e : InDayOrder())
        if (std::any_of(AllBodies.begin(), AllBodies.end(), [&](Body b) { return method.Supports(b, e); }))
            words.push_back(PhenomenonName(e));
    std::string text;
    // The first word is tested before the last, so a single word gets no separator. Two words give
    // "rise and set"; with three, i = 1 takes the comma and i = 2 the " and ".
    for (std::size_t i = 0; i < words.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + std::string(words[i]);
    return text;
}

}  // namespace pe
