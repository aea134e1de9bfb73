// The table for people: one line per local date, one column per body and
// phenomenon, times HH:MM; a second event of a date on a line below it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr std::size_t CellWidth = 5;
constexpr std::size_t DateWidth = 11;  // "-0500-03-01": the longest date the walk reaches
constexpr std::size_t OffsetWidth = 7; // "+05:45*"

// The marks of dates without an event, as the almanac offices' yearly tables write them.
constexpr const char* UpMark = "****";
constexpr const char* DownMark = "----";
constexpr const char* NoneMark = "....";

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

std::string_view ShortName(Phenomenon event)
{
    return event == Phenomenon::Transit ? std::string_view("trans") : PhenomenonName(event);
}

// HH:MM of local hours, the minute rounded as the classic lines round it
// (a time that rounds to 60 minutes shows as the next hour).
std::string MinuteText(long double localHours)
{
    Int16 h = 0, m = 0;
    SplitHours(Real48(localHours), h, m);
    int hours = h, minutes = m;
    if (minutes == 60) {
        ++hours;
        minutes = 0;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    return text;
}

class TableWriter : public RowWriter {
public:
    explicit TableWriter(std::ostream& out) : out_(out) {}

    void Begin(const TableHeading& h) override
    {
        columns_ = h.columns;
        char site[160];
        std::snprintf(site, sizeof site, "%.4f%s, %.7f h %s (%.4f%s)", static_cast<double>(fabsl(h.latitude)),
                      h.latitude < 0 ? " S" : " N", static_cast<double>(fabsl(h.longitude)),
                      h.longitude < 0 ? "W" : "E", static_cast<double>(fabsl(h.longitude) * 15),
                      h.longitude < 0 ? " W" : " E");
        // A run over several sites: a blank line between sites, and the name before each heading.
        if (!h.firstSite) out_ << '\n';
        if (!h.listedSite.empty()) out_ << h.listedSite << ": ";
        out_ << "Site " << site << ", zone " << h.zoneName << ", method " << h.methodName << ", from "
             << DateText(h.firstDate) << ", " << h.days << (h.days == 1 ? " date\n" : " dates\n");
        if (h.methodName == "accurate")
            out_ << "Local legal time HH:MM (the method is good to the second; the times are rounded to the minute).\n";
        else
            out_ << "Local legal time HH:MM (the method is good to a minute for Mercury to Saturn and the Sun,\n"
                    "a few minutes for Uranus and Neptune).\n";
        out_ << UpMark << " above the horizon circle all day, " << DownMark << " below it all day,\n"
             << NoneMark << " no such moment on this date; a second event of a date is on the line below it.\n"
                "UTC offset at the date's 00:00, to the minute; * the clocks change on this date, each time in the offset of its instant.\n\n";
        // The bodies over their columns, then the phenomena.
        std::string bodies = Padded("", DateWidth + OffsetWidth + 2);
        std::string events = Padded("date", DateWidth) + ' ' + Padded("UTC", OffsetWidth) + ' ';
        for (std::size_t i = 0; i < columns_.size();) {
            std::size_t n = 1;
            while (i + n < columns_.size() && columns_[i + n].body == columns_[i].body) ++n;
            // A name longer than its columns is cut to its first three letters ("ura" for one column).
            std::string name(BodyName(columns_[i].body));
            const std::size_t room = n * (CellWidth + 1) - 1;
            if (name.size() > room) name.resize(3);
            bodies += Padded(name, room) + " ";
            for (std::size_t k = 0; k < n; ++k)
                events += Padded(std::string(ShortName(columns_[i + k].event)), CellWidth + 1);
            i += n;
        }
        out_ << Trimmed(bodies) << '\n' << Trimmed(events) << '\n';
    }

    void BeginDate(const DateSpan& span) override
    {
        Flush();
        span_ = span;
        cells_.assign(columns_.size(), {});
        column_ = 0;
        last_ = {};
        open_ = true;
    }

    void Row(const EventRow& row) override
    {
        // Rows come in column order; a new body or phenomenon moves to the next cell.
        if (started_ && (row.body != last_.body || row.event != last_.event)) ++column_;
        started_ = true;
        last_ = Column{row.body, row.event};
        if (column_ >= cells_.size()) return;
        std::vector<std::string>& cell = cells_[column_];
        switch (row.state) {
        case DayState::Event: cell.push_back(MinuteText(row.localHours)); break;
        case DayState::Up: cell.push_back(UpMark); break;
        case DayState::Down: cell.push_back(DownMark); break;
        case DayState::None: cell.push_back(NoneMark); break;
        }
    }

    void End() override { Flush(); }

private:
    static std::string Trimmed(std::string line)
    {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }

    void Flush()
    {
        if (!open_) return;
        // To the minute, as the table's times (a local mean time's seconds are in the CSV).
        std::string offset = OffsetText(span_.offsetAtStart - span_.offsetAtStart % 60);
        if (span_.offsetAtEnd != span_.offsetAtStart) offset += '*';
        std::size_t lines = 1;
        for (const auto& cell : cells_) lines = std::max(lines, cell.size());
        for (std::size_t l = 0; l < lines; ++l) {
            std::string line = l == 0 ? Padded(DateText(span_.localDate), DateWidth) + ' ' + Padded(offset, OffsetWidth) + ' '
                                      : Padded("", DateWidth + OffsetWidth + 2);
            for (const auto& cell : cells_) line += Padded(l < cell.size() ? cell[l] : "", CellWidth + 1);
            out_ << Trimmed(line) << '\n';
        }
        open_ = false;
        started_ = false;
    }

    std::ostream& out_;
    std::vector<Column> columns_;
    DateSpan span_;
    std::vector<std::vector<std::string>> cells_;
    std::size_t column_ = 0;
    Column last_;
    bool started_ = false;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> MakeTableWriter(std::ostream& out) { return std::make_unique<TableWriter>(out); }

}  // namespace pe
