#include "cli/option_range.hpp"

#include <cmath>
#include <cstdio>

namespace pe {

namespace {

std::string Bound(double value)
{
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15) std::snprintf(text, sizeof text, "%.0f", value);
    else std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string RangeBounds(const OptionRange& range) { return Bound(range.low) + " to " + Bound(range.high); }

std::string RangeText(const OptionRange& range)
{
    return std::string(range.unit) + " from " + RangeBounds(range);
}

}  // namespace pe
