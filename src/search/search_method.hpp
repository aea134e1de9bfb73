// A search method: what turns a body and a phenomenon into UT events. The
// classic chain is one method; an accurate one sits beside it. The local
// dating asks a method for the events of each local date's span of UT.
#pragma once

#include <string_view>
#include <vector>

#include "common/events.hpp"

namespace pe {

// The Moon's light at one event: the illuminated fraction (0 to 1) and
// whether it is waxing.
struct MoonLight {
    double illuminated = -1;
    bool waxing = false;
};

// The events one method found in a span of UT.
struct SpanEvents {
    std::vector<UtInstant> instants;  // in time order, each within [from, to)
    DayState quiet = DayState::None;  // when there is none: Up, Down or None
    std::vector<MoonLight> light;     // the Moon's: one per instant; empty for other bodies
};

// SearchMethod
//
// Notes:
//  1. Search returns every event of the phenomenon of the body whose instant
//     lies in [from, to): a local date is the span from its local 00:00 to
//     the next, 23 to 25 hours on the days the clocks change.
//  2. With no event in the span, quiet says why: Up (above the horizon
//     circle throughout), Down (below it throughout) or None (the phenomenon
//     simply falls on no moment of the span).
//  3. A method may keep what it computed between calls of one run (an object
//     per run and per thread, owned by the run); calls come in time order.
class SearchMethod {
public:
    virtual ~SearchMethod() = default;
    virtual std::string_view Name() const = 0;  // "classic" or "accurate"
    virtual bool Supports(Body body, Phenomenon event) const = 0;
    virtual SpanEvents Search(Body body, Phenomenon event, UtInstant from, UtInstant to) = 0;
};

}  // namespace pe
