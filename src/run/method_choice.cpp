/*
 * Maps a MethodKind to the search object that does the work, owned by the caller, and to the
 * limits on the days it can serve.
 */
#include "run/method_choice.hpp"

#include "accurate/accurate_method.hpp"
#include "classic/classic_method.hpp"

namespace pe {

std::unique_ptr<SearchMethod> MakeSearchMethod(MethodKind kind, const ObserverSite& site, const SkyOptions& sky)
{
    if (kind == MethodKind::Accurate) {
        GeodeticSite g = GeodeticSiteOf(site);
        // Overwrites whatever height GeodeticSiteOf gave, so it must precede the construction
        // below.
        g.heightMetres = sky.elevationMetres;
        return std::make_unique<AccurateMethod>(g, sky);
    }
    // The sky options, elevation included, have no effect on this method.
    return std::make_unique<ClassicMethod>(site);
}

std::optional<std::string> MethodRangeProblem(MethodKind kind, DayNumber firstDay, DayNumber lastDay)
{
    // The classic method serves every date of the walk's calendar.
    if (kind == MethodKind::Classic) return std::nullopt;
    // Every kind but Classic gets this check, whereas MakeSearchMethod falls back to classic, so a
    // new kind needs a branch in both.
    return AccurateRangeProblem(firstDay, lastDay);
}

}  // namespace pe
