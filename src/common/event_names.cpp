/*
 * Turns phenomena, bodies and day states into the words that table runs read and write, and turns
 * words or classic line numbers back into phenomena. Lookups scan PhenomenonRows or index it
 * through RowOf, so a phenomenon's names and day order come from its row alone. The body-set
 * functions walk the bodies in enumeration order and build their text on BodyName. Nothing here
 * keeps state between calls.
 */
#include "common/event_names.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

namespace pe {

namespace {

constexpr const auto& Bodies = AllBodies;

// "Mercury", "the Sun".
std::string BodyTitle(Body body)
{
    std::string name(BodyName(body));
    // Needs a first letter in ASCII lower case: 'm' - 'a' + 'A' gives 'M'.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return body == Body::Sun || body == Body::Moon ? "the " + name : name;
}

}  // namespace

std::string_view BodyName(Body body)
{
    switch (body) {
    case Body::Mercury: return "mercury";
    case Body::Venus: return "venus";
    case Body::Mars: return "mars";
    case Body::Jupiter: return "jupiter";
    case Body::Saturn: return "saturn";
    case Body::Uranus: return "uranus";
    case Body::Neptune: return "neptune";
    case Body::Sun: return "sun";
    case Body::Moon: return "moon";
    }
    return {};
}

std::array<Phenomenon, PhenomenonCount> InDayOrder()
{
    std::array<Phenomenon, PhenomenonCount> order{};
    for (std::size_t i = 0; i < PhenomenonCount; ++i) order[i] = PhenomenonRows[i].event;
    // The header's static_assert keeps dayOrder unique, so there are no ties for the unstable sort
    // to shuffle.
    std::sort(order.begin(), order.end(),
              [](Phenomenon a, Phenomenon b) { return RowOf(a).dayOrder < RowOf(b).dayOrder; });
    return order;
}

std::string_view PhenomenonName(Phenomenon event) { return RowOf(event).name; }

std::optional<Phenomenon> PhenomenonOfWord(std::string_view word)
{
    // The match is exact and case-sensitive; no word may stand in two rows, so the first hit is
    // the only one.
    for (const PhenomenonRow& r : PhenomenonRows)
        if (word == r.name || word == r.romanian) return r.event;
    return std::nullopt;
}

std::optional<Phenomenon> PhenomenonOfClassicLine(EventKind kind)
{
    // Zero marks rows without a classic line; unguarded, it would match the first of those.
    for (const PhenomenonRow& r : PhenomenonRows)
        if (kind != 0 && r.classicLine == kind) return r.event;
    return std::nullopt;
}

std::string BodySetText(BodySet set)
{
    // Tested first, or the full set would read "Mercury to the Moon".
    if (set == BodySet::Every()) return "every body";
    // Runs of neighbours in the bodies' order: three or more read "A to B".
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < std::size(Bodies);) {
        if (!set.Has(Bodies[i])) {
            ++i;
            continue;
        }
        // j stops on the run's last body, so j - i >= 2 means three or more. Appulse's owners give
        // "Mercury to Neptune", then skip the Sun: "Mercury to Neptune and the Moon".
        std::size_t j = i;
        while (j + 1 < std::size(Bodies) && set.Has(Bodies[j + 1])) ++j;
        if (j - i >= 2) parts.push_back(BodyTitle(Bodies[i]) + " to " + BodyTitle(Bodies[j]));
        else
            for (std::size_t k = i; k <= j; ++k) parts.push_back(BodyTitle(Bodies[k]));
        i = j + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

std::string BodySetOwnership(BodySet set)
{
    return set.Count() == 1 ? BodySetText(set) + "'s" : "for " + BodySetText(set);
}

std::string BodySetWords(BodySet set)
{
    std::string words;
    for (Body b : Bodies)
        if (set.Has(b)) words += (words.empty() ? "" : ",") + std::string(BodyName(b));
    return words;
}

std::string_view DayStateName(DayState state)
{
    switch (state) {
    case DayState::Event: return "event";
    case DayState::Up: return "up";
    case DayState::Down: return "down";
    case DayState::None: return "none";
    }
    return {};
}

}  // namespace pe
