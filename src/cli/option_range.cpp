#include "cli/option_range.hpp"

#include <cmath>
#include <cstdio>

namespace pe {

namespace {

// A bound as people write it: a whole number without a fraction, its
// thousands grouped from ten thousand up (23,936,779; 9000).
std::string Bound(double value)
{
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15) std::snprintf(text, sizeof text, "%.0f", value);
    else return (std::snprintf(text, sizeof text, "%g", value), text);
    std::string digits = text;
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    if (digits.size() - first < 5) return digits;
    for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string RangeBounds(const OptionRange& range) { return Bound(range.low) + " to " + Bound(range.high); }

std::string RangeText(const OptionRange& range)
{
    return std::string(range.unit) + " from " + RangeBounds(range);
}

}  // namespace pe
