/*
 * Reads chart SVG with regular expressions rather than an XML parser. Elements does the matching,
 * PlotOf and CurvePath pick from its result by data attributes, and PointsOf splits the path data
 * CurvePath returns.
 */
#include "support/svg_reading.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace pe::test {

std::vector<std::map<std::string, std::string>> Elements(const std::string& svg, const std::string& tag)
{
    std::vector<std::map<std::string, std::string>> found;
    // The whitespace after the name keeps longer tag names out, but also skips an element without
    // attributes. A '>' inside a value would end the match early.
    const std::regex element("<" + tag + "\\s([^>]*?)/?>");
    const std::regex attribute("([A-Za-z][A-Za-z0-9:-]*)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> attributes;
        // A named copy, because the inner iterator points into this string.
        const std::string text = (*it)[1];
        for (auto a = std::sregex_iterator(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            attributes[(*a)[1]] = (*a)[2];
        found.push_back(attributes);
    }
    return found;
}

std::pair<double, double> Plot::At(DayNumber day, double hours) const
{
    // 18:00 on firstDay lies a quarter across in the second row; 03:00 that day belongs to the
    // night before, so 15/24 across in the first.
    const double fromNoon = hours >= 12 ? hours - 12 : hours + 12;
    const DayNumber night = hours >= 12 ? day : day - 1;
    return {left + fromNoon / 24 * width, top + (static_cast<double>(night - (firstDay - 1)) + 0.5) * RowHeight()};
}

Plot PlotOf(const std::string& svg)
{
    for (auto& rect : Elements(svg, "rect"))
        if (rect["data-role"] == "plot")
            return {std::stod(rect["x"]), std::stod(rect["y"]), std::stod(rect["width"]), std::stod(rect["height"]),
                    std::stoll(rect["data-first-day"]), std::stoll(rect["data-last-day"])};
    // Marks the test failed but lets it run on with a default Plot.
    ADD_FAILURE() << "no plot rectangle";
    return {};
}

std::vector<PathPoint> PointsOf(const std::string& d)
{
    std::vector<PathPoint> points;
    std::istringstream in(d);
    char c;
    // Each command letter must be followed by two numbers parted by whitespace, not a comma.
    while (in >> c) {
        double x, y;
        in >> x >> y;
        if (c == 'M' || c == 'L') points.push_back({c, x, y});
    }
    return points;
}

std::string CurvePath(const std::string& svg, const std::string& body, const std::string& event)
{
    for (auto& path : Elements(svg, "path"))
        if (path["data-body"] == body && path["data-event"] == event) return path["d"];
    ADD_FAILURE() << "no curve " << body << " " << event;
    return {};
}

}  // namespace pe::test
