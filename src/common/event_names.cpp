/*
 * Holds the table of the phenomena's words and the lookups over it, in both directions: from a
 * phenomenon to its row by index, and from a word to its phenomenon by a search. The index works
 * only because the rows follow the enumeration, which is checked at compile time. The table is
 * constant and the views returned point to string literals, so they stay valid for the whole run.
 */
#include "common/event_names.hpp"

#include <iterator>

namespace pe {

namespace {

// One row per phenomenon, in the order of the enumeration. Dawn and dusk
// keep their words: they are the astronomical twilight.
constexpr PhenomenonNames Names[] = {
    {Phenomenon::Rise, "rise", "rasarit", "rise", "Rise", PhenomenonOwner::Every},
    {Phenomenon::Set, "set", "apus", "set", "Set", PhenomenonOwner::Every},
    {Phenomenon::Transit, "transit", "meridian", "trans", "Transit", PhenomenonOwner::Every},
    {Phenomenon::Dawn, "dawn", "zori", "dawn", "Astronomical dawn", PhenomenonOwner::Sun},
    {Phenomenon::Dusk, "dusk", "amurg", "dusk", "Astronomical dusk", PhenomenonOwner::Sun},
    {Phenomenon::CivilDawn, "civil-dawn", "zori-civili", "cdawn", "Civil dawn", PhenomenonOwner::Sun},
    {Phenomenon::CivilDusk, "civil-dusk", "amurg-civil", "cdusk", "Civil dusk", PhenomenonOwner::Sun},
    {Phenomenon::NauticalDawn, "nautical-dawn", "zori-nautici", "ndawn", "Nautical dawn", PhenomenonOwner::Sun},
    {Phenomenon::NauticalDusk, "nautical-dusk", "amurg-nautic", "ndusk", "Nautical dusk", PhenomenonOwner::Sun},
    {Phenomenon::LowerTransit, "lower-transit", "meridian-inferior", "lower", "Lower transit",
     PhenomenonOwner::Every},
    {Phenomenon::NewMoon, "new-moon", "luna-noua", "new", "New Moon", PhenomenonOwner::Moon},
    {Phenomenon::FirstQuarter, "first-quarter", "primul-patrar", "1stq", "First quarter", PhenomenonOwner::Moon},
    {Phenomenon::FullMoon, "full-moon", "luna-plina", "full", "Full Moon", PhenomenonOwner::Moon},
    {Phenomenon::LastQuarter, "last-quarter", "ultimul-patrar", "3rdq", "Last quarter", PhenomenonOwner::Moon},
};

// Compares the value of each row's phenomenon with the row's index: Dawn, value 3, must be in row
// 3. A row inserted or moved out of place stops the build.
constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < std::size(Names); ++i)
        if (static_cast<std::size_t>(Names[i].event) != i) return false;
    return true;
}
static_assert(InEnumerationOrder(), "one row per phenomenon, in the order of the enumeration");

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
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

// The pointer is to the table itself, not a copy; the caller reads count rows from it and frees
// nothing.
const PhenomenonNames* PhenomenonTable(std::size_t& count)
{
    count = std::size(Names);
    return Names;
}

// The value is used as an index without a bounds check, so the event must be an enumerator that
// has a row.
const PhenomenonNames& NamesOf(Phenomenon event) { return Names[static_cast<std::size_t>(event)]; }

std::string_view PhenomenonName(Phenomenon event) { return NamesOf(event).name; }

std::optional<Phenomenon> PhenomenonOfWord(std::string_view word)
{
    // The match is exact and case-sensitive, so callers lower-case the word first. Headings and
    // titles are not searched: "transit" and "meridian" are found, "trans" is not.
    for (const PhenomenonNames& n : Names)
        if (word == n.name || word == n.romanian) return n.event;
    return std::nullopt;
}

bool BelongsTo(Phenomenon event, Body body)
{
    // The owner in the table decides: CivilDusk is true for Body::Sun alone, Rise for every body.
    switch (NamesOf(event).owner) {
    case PhenomenonOwner::Sun: return body == Body::Sun;
    case PhenomenonOwner::Moon: return body == Body::Moon;
    case PhenomenonOwner::Every: return true;
    }
    return false;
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
