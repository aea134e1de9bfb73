// Reading a chart back for tests: the elements of the SVG with their
// attributes, the plot's scale and the points of a curve.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/events.hpp"

namespace pe::test {

// The attributes of every element of one tag name, in document order.
std::vector<std::map<std::string, std::string>> Elements(const std::string& svg, const std::string& tag);

// The plotting area and the span, from the data-role="plot" rectangle: one
// row per night from the night before firstDay, noon to noon across.
struct Plot {
    double left = 0, top = 0, width = 1, height = 1;
    DayNumber firstDay = 0, lastDay = 0;
    double RowHeight() const { return height / static_cast<double>(lastDay - firstDay + 2); }
    // Where a local date and time lies on the page: the row of the night it belongs to.
    std::pair<double, double> At(DayNumber day, double hours) const;
};
Plot PlotOf(const std::string& svg);

// A point of a path: 'M' starts a piece, 'L' continues it (a dot's "l0 0" is dropped).
struct PathPoint {
    char command;
    double x, y;
};
std::vector<PathPoint> PointsOf(const std::string& d);

// The path data of the curve of one body and phenomenon.
std::string CurvePath(const std::string& svg, const std::string& body, const std::string& event);

}  // namespace pe::test
