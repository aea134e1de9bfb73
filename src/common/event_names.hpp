// The names of bodies, phenomena and day states as table runs write and read them.
#pragma once

#include <optional>
#include <string_view>

#include "common/events.hpp"

namespace pe {

// English lower case: "mercury" ... "neptune", "sun", "moon".
std::string_view BodyName(Body body);

// One phenomenon's names: the word of CSV and JSON (and of --event), the
// Romanian word --event also takes, the table's column heading (five
// letters at most), and a title for people ("Civil dusk").
struct PhenomenonNames {
    Phenomenon event;
    std::string_view name;
    std::string_view romanian;
    std::string_view heading;
    std::string_view title;
    PhenomenonOwner owner;
};

// Every phenomenon, one row each, in the order of the enumeration.
const PhenomenonNames* PhenomenonTable(std::size_t& count);

// The row of a phenomenon.
const PhenomenonNames& NamesOf(Phenomenon event);

// "rise", "set", "transit", "dawn", "dusk", "civil-dawn", ...
std::string_view PhenomenonName(Phenomenon event);

// The phenomenon of an English or Romanian word (lower case), if any.
std::optional<Phenomenon> PhenomenonOfWord(std::string_view word);

// Whether a body has a phenomenon at all (twilights are the Sun's, phases
// the Moon's).
bool BelongsTo(Phenomenon event, Body body);

// "event", "up", "down", "none".
std::string_view DayStateName(DayState state);

}  // namespace pe
