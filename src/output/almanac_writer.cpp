// The almanac: the one-year grid of the almanac offices' tables of rising
// and setting, days 1-31 down and the twelve months across, one page per
// body, calendar year and pair of phenomena.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr std::size_t TimeWidth = 4;  // "hhmm"
constexpr std::size_t Gap = 2;        // between cells
constexpr std::size_t DayWidth = 3;   // "Day"
constexpr int Months = 12;
constexpr int DaysOfMonth = 31;

// A body's pages follow the rows' AlmanacPage; within a page the
// phenomena keep the order of the day (rising before setting, dawn before
// dusk, the upper transit before the lower, the phases in the month's).
int PageOf(Phenomenon p) { return static_cast<int>(RowOf(p).page); }

int OrderWithinPage(Phenomenon p) { return RowOf(p).dayOrder; }

// A phenomenon's word over its cells, four letters: a twilight's page names
// its kind, so its cells are "dawn" and "dusk".
std::string CellLabel(Phenomenon p)
{
    std::string label(RowOf(p).almanacCell);
    label.resize(4, ' ');
    return label;
}

std::string Centred(std::string_view text, std::size_t width)
{
    if (text.size() >= width) return std::string(text.substr(0, width));
    const std::size_t left = (width - text.size()) / 2;
    return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

std::string Trimmed(std::string line)
{
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string TwoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// "hhmm" of local hours, rounded to the minute as the table's times.
std::string CellTime(long double localHours)
{
    std::string t = MinuteText(localHours);
    return t.substr(0, 2) + t.substr(3, 2);
}

// A change of the clocks: its local date, the offsets before and after (seconds east).
struct ClockChange {
    CivilDate date;
    int from = 0;
    int to = 0;
};

// One column's year: per month and day, its events and marks in time order.
using YearGrid = std::array<std::vector<std::string>, Months * DaysOfMonth>;

class AlmanacWriter : public RowWriter {
public:
    explicit AlmanacWriter(std::ostream& out) : out_(out) {}

    void Begin(const TableHeading& h) override
    {
        heading_ = h;
        grids_.assign(h.columns.size(), {});
        // Each site of a list is a run of its own, its pages after the last site's.
        changes_.clear();
        started_ = false;
    }

    // The changes of the clocks: within a date, or at the midnight that begins it.
    void BeginDate(const DateSpan& span) override
    {
        if (started_ && lastOffset_ != span.offsetAtStart)
            changes_[span.localDate.year].push_back({span.localDate, lastOffset_, span.offsetAtStart});
        if (span.offsetAtEnd != span.offsetAtStart)
            changes_[span.localDate.year].push_back({span.localDate, span.offsetAtStart, span.offsetAtEnd});
        lastOffset_ = span.offsetAtEnd;
        started_ = true;
    }

    void Row(const EventRow& row) override
    {
        const auto& columns = heading_.columns;
        const auto c = std::find_if(columns.begin(), columns.end(),
                                    [&](const Column& k) { return k.body == row.body && k.event == row.event; });
        if (c == columns.end()) return;
        const CivilDate& d = row.localDate;
        if (d.month < 1 || d.month > Months || d.day < 1 || d.day > DaysOfMonth) return;
        YearGrid& grid = grids_[static_cast<std::size_t>(c - columns.begin())][d.year];
        grid[static_cast<std::size_t>((d.month - 1) * DaysOfMonth + d.day - 1)].push_back(
            row.state == DayState::Event ? CellTime(row.localHours) : std::string(StateMark(row.state)));
    }

    void End() override
    {
        const auto& columns = heading_.columns;
        std::vector<Body> bodies;
        for (const Column& c : columns)
            if (std::find(bodies.begin(), bodies.end(), c.body) == bodies.end()) bodies.push_back(c.body);
        for (Body body : bodies) {
            // The body's pages: rising and setting, then the twilight, then the transit.
            std::vector<int> pages;
            for (const Column& c : columns)
                if (c.body == body && std::find(pages.begin(), pages.end(), PageOf(c.event)) == pages.end())
                    pages.push_back(PageOf(c.event));
            std::sort(pages.begin(), pages.end());
            std::vector<Int16> years;
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (columns[k].body == body)
                    for (const auto& entry : grids_[k]) years.push_back(entry.first);
            std::sort(years.begin(), years.end());
            years.erase(std::unique(years.begin(), years.end()), years.end());
            for (Int16 year : years)
                for (int page : pages) {
                    std::vector<std::size_t> shown;
                    for (std::size_t k = 0; k < columns.size(); ++k)
                        if (columns[k].body == body && PageOf(columns[k].event) == page) shown.push_back(k);
                    std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
                        return OrderWithinPage(columns[a].event) < OrderWithinPage(columns[b].event);
                    });
                    if (pagesWritten_) out_ << '\f';
                    pagesWritten_ = true;
                    WritePage(body, year, shown);
                }
        }
    }

private:
    const YearGrid* GridOf(std::size_t column, Int16 year) const
    {
        const auto found = grids_[column].find(year);
        return found == grids_[column].end() ? nullptr : &found->second;
    }

    void WritePage(Body body, Int16 year, const std::vector<std::size_t>& shown)
    {
        const auto& columns = heading_.columns;
        const std::size_t cell = shown.size() * (TimeWidth + 1) - 1;
        const std::size_t width = DayWidth + Months * (Gap + cell) + Gap + DayWidth;

        const std::string name = BodyTitle(body);
        std::string what;
        for (std::size_t i = 0; i < shown.size(); ++i)
            what += (i ? " and " : "") + std::string(PhenomenonName(columns[shown[i]].event));
        out_ << name << ", " << year << ": " << what << '\n';
        const std::string site =
            CoordinateText(static_cast<double>(heading_.latitude), Axis::Latitude, DegreeStyle::Spaced) + " " +
            CoordinateText(static_cast<double>(heading_.longitude), Axis::Longitude, DegreeStyle::Spaced) + ",";
        const std::string siteName = !heading_.listedSite.empty() ? heading_.listedSite + ","
                                 : heading_.siteName.empty() ? "Site"
                                                             : heading_.siteName + ",";
        out_ << WrapWords({siteName, site,
                           "zone " + heading_.zoneName + ",", "method " + heading_.methodName + "."},
                          width);
        out_ << WrapText("Local clock time hhmm, the minute rounded; on a date the clocks change, each time "
                         "in the offset of its instant.",
                         width);
        out_ << '\n';

        // The months over their cells, the phenomena under them (a page of one phenomenon needs none).
        std::string months = std::string(DayWidth, ' ');
        std::string names = "Day";
        for (int m = 0; m < Months; ++m) {
            months += std::string(Gap, ' ') + Centred(ShortMonthName(m + 1), cell);
            names += std::string(Gap, ' ');
            for (std::size_t i = 0; i < shown.size(); ++i) {
                std::string label = CellLabel(columns[shown[i]].event);
                label.resize(TimeWidth, ' ');
                names += (i ? " " : "") + label;
            }
        }
        if (shown.size() > 1)
            out_ << Trimmed(months) << '\n' << names << std::string(Gap, ' ') << "Day\n";
        else
            out_ << "Day" << months.substr(DayWidth) << std::string(Gap, ' ') << "Day\n";

        std::vector<std::string> seconds;  // the events after a cell's first, for the notes
        for (int day = 1; day <= DaysOfMonth; ++day) {
            std::string line = TwoDigits(day) + ' ';
            for (int m = 0; m < Months; ++m) {
                line += std::string(Gap, ' ');
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    const YearGrid* grid = GridOf(shown[i], year);
                    const std::vector<std::string>* times =
                        grid ? &(*grid)[static_cast<std::size_t>(m * DaysOfMonth + day - 1)] : nullptr;
                    line += (i ? " " : "") +
                            (times && !times->empty() ? times->front() : std::string(TimeWidth, ' '));
                    if (times)
                        for (std::size_t e = 1; e < times->size(); ++e)
                            seconds.push_back(std::to_string(day) + ' ' + std::string(ShortMonthName(m + 1)) + ' ' +
                                              std::string(PhenomenonName(columns[shown[i]].event)) + ' ' +
                                              (*times)[e] + ';');
                }
            }
            out_ << Trimmed(line + std::string(Gap, ' ') + TwoDigits(day)) << '\n';
            // A blank line after every fifth day (the last group 26-31), to keep the eye on its row across the page.
            if (day % 5 == 0 && day < 30) out_ << '\n';
        }

        out_ << '\n'
             << WrapText(std::string(StateMark(DayState::Up)) + " above the horizon circle all day, " +
                             std::string(StateMark(DayState::Down)) + " below it all day, " +
                             std::string(StateMark(DayState::None)) + " no such moment on this date.",
                         width);
        const auto changes = changes_.find(year);
        if (changes != changes_.end()) {
            std::vector<std::string> words = {"The clocks change on"};
            for (std::size_t i = 0; i < changes->second.size(); ++i) {
                const ClockChange& c = changes->second[i];
                words.push_back(std::to_string(c.date.day));
                words.emplace_back(ShortMonthName(c.date.month));
                words.push_back("(UTC" + OffsetText(c.from) + " to " + OffsetText(c.to) + ")" +
                                (i + 1 < changes->second.size() ? "," : "."));
            }
            out_ << WrapWords(words, width);
        }
        if (!seconds.empty()) {
            seconds.back().pop_back();
            seconds.insert(seconds.begin(), "Second events of a date:");
            out_ << WrapWords(seconds, width);
        }
    }

    std::ostream& out_;
    TableHeading heading_;
    std::vector<std::map<Int16, YearGrid>> grids_;  // per column, per year
    std::map<Int16, std::vector<ClockChange>> changes_;  // per year
    int lastOffset_ = 0;  // at the end of the last date
    bool started_ = false;
    bool pagesWritten_ = false;  // a form feed before every page but the first
};

}  // namespace

std::unique_ptr<RowWriter> MakeAlmanacWriter(std::ostream& out) { return std::make_unique<AlmanacWriter>(out); }

}  // namespace pe
