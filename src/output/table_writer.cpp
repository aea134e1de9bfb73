// The table for people: each month under its heading, one line per local
// date, one column per body and phenomenon, times HH:MM; a second event of a
// date on a line below it; columns beyond the width in further blocks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr std::size_t CellWidth = 5;   // "HH:MM"
constexpr std::size_t CellGap = 1;
constexpr std::size_t OffsetWidth = 7; // "+05:45*"
constexpr std::size_t FieldGap = 2;    // between the date, the offset and the cells

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

std::string Trimmed(std::string line)
{
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string_view ShortName(Phenomenon event) { return RowOf(event).heading; }

// "45%+": the Moon's illuminated percentage at an event, + waxing, - waning.
std::string LitText(const EventRow& row)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%%%c", static_cast<int>(std::lround(row.illuminated * 100)),
                  row.waxing ? '+' : '-');
    return text;
}

// One local date's lines as cells, kept until its month is written.
struct DateLines {
    CivilDate date;
    std::string offset;                          // "+03:00", with '*' on a date the clocks change
    std::vector<std::vector<std::string>> cells; // per column, its events or mark in time order
};

class TableWriter : public RowWriter {
public:
    TableWriter(std::ostream& out, int width) : out_(out), width_(static_cast<std::size_t>(std::max(width, 1))) {}

    void Begin(const TableHeading& h) override
    {
        // The columns shown: each of the Moon's is followed by the column of
        // its light.
        columns_.clear();
        lit_.clear();
        shownOf_.clear();
        for (const Column& c : h.columns) {
            shownOf_.push_back(columns_.size());
            columns_.push_back(c);
            lit_.push_back(false);
            if (c.body != Body::Moon) continue;
            columns_.push_back(c);
            lit_.push_back(true);
        }
        const CivilDate last = h.days > 0 ? CivilDateOfDayNumber(DayNumberOfDate(h.firstDate) + h.days - 1) : h.firstDate;
        dateWidth_ = std::max(DateText(h.firstDate).size(), DateText(last).size());
        SplitIntoBlocks();

        const std::string latitude = CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Spaced);
        const std::string longitude =
            CoordinateText(static_cast<double>(h.longitude), Axis::Longitude, DegreeStyle::Spaced) + ",";
        const std::string span = h.days == 1 ? DateText(h.firstDate) + "." : DateText(h.firstDate) + " to " + DateText(last) + ".";
        // A run over a list of sites: a blank line between sites, each named first.
        if (!h.firstSite) out_ << '\n';
        const std::string name = !h.listedSite.empty() ? h.listedSite + "," : h.siteName.empty() ? "Site" : h.siteName + ",";
        out_ << WrapWords({name, latitude, longitude,
                           "zone " + h.zoneName + ",", "method " + h.methodName + ",", span},
                          width_);
        const std::string good = h.methodName == "accurate"
                                     ? "the method is good to the second"
                                     : "the method is good to a minute for Mercury to Saturn and the Sun, a few "
                                       "minutes for Uranus and Neptune";
        out_ << WrapText("Local clock time HH:MM, rounded to the minute (" + good + "). " +
                             std::string(StateMark(DayState::Up)) + " above the horizon circle all day, " +
                             std::string(StateMark(DayState::Down)) + " below it all day, " +
                             std::string(StateMark(DayState::None)) +
                             " no such moment on the date; a second event of a date is on the line below it. "
                             "UTC: the offset at the date's 00:00; * the clocks change on the date, each time in "
                             "the offset of its instant." +
                             (HasMoon(h) ? " lit: the Moon's illuminated fraction at the event, waxing (+) or waning (-)."
                                         : ""),
                         width_);
    }

    void BeginDate(const DateSpan& span) override
    {
        CloseDate();
        if (!month_.empty() && (span.localDate.month != month_.front().date.month ||
                                span.localDate.year != month_.front().date.year))
            WriteMonth();
        DateLines d;
        d.date = span.localDate;
        // To the minute, as the table's times (a local mean time's seconds are in the CSV).
        d.offset = OffsetText(span.offsetAtStart - span.offsetAtStart % 60);
        if (span.offsetAtEnd != span.offsetAtStart) d.offset += '*';
        d.cells.assign(columns_.size(), {});
        month_.push_back(std::move(d));
        column_ = 0;
        started_ = false;
        open_ = true;
    }

    void Row(const EventRow& row) override
    {
        if (!open_) return;
        // Rows come in column order; a new body or phenomenon moves to the next cell.
        if (started_ && (row.body != last_.body || row.event != last_.event)) ++column_;
        started_ = true;
        last_ = Column{row.body, row.event};
        std::vector<std::vector<std::string>>& cells = month_.back().cells;
        if (column_ >= shownOf_.size()) return;
        std::vector<std::string>& cell = cells[shownOf_[column_]];
        if (row.body == Body::Moon) {
            // The light's cell keeps to the line of its event.
            std::vector<std::string>& lit = cells[shownOf_[column_] + 1];
            lit.resize(cell.size());
            if (row.state == DayState::Event && row.illuminated >= 0) lit.push_back(LitText(row));
        }
        cell.push_back(row.state == DayState::Event ? MinuteText(row.localHours) : std::string(StateMark(row.state)));
    }

    void End() override
    {
        CloseDate();
        WriteMonth();
    }

private:
    void CloseDate() { open_ = false; }

    std::size_t PrefixWidth() const { return dateWidth_ + FieldGap + OffsetWidth + FieldGap; }

    // Consecutive columns, as many to a block as the width holds; a body's
    // columns stay in one block unless they alone are wider than the width.
    void SplitIntoBlocks()
    {
        blocks_.clear();
        const std::size_t room = width_ > PrefixWidth() ? width_ - PrefixWidth() + CellGap : 0;
        const std::size_t perBlock = std::max<std::size_t>(1, room / (CellWidth + CellGap));
        std::size_t first = 0;
        for (std::size_t i = 0; i < columns_.size();) {
            std::size_t n = 1;
            while (i + n < columns_.size() && columns_[i + n].body == columns_[i].body) ++n;
            if (i + n - first > perBlock && i > first) {
                blocks_.push_back({first, i});
                first = i;
            }
            while (i + n - first > perBlock) {
                blocks_.push_back({first, first + perBlock});
                first += perBlock;
            }
            i += n;
        }
        if (first < columns_.size() || blocks_.empty()) blocks_.push_back({first, columns_.size()});
    }

    // The bodies over their columns, then the phenomena; a body cut by the
    // block's edge is named again over its columns of the next block.
    void WriteColumnHeadings(std::size_t first, std::size_t end)
    {
        std::string bodies = Padded("", PrefixWidth());
        std::string events = Padded("date", dateWidth_ + FieldGap) + Padded("UTC", OffsetWidth + FieldGap);
        for (std::size_t i = first; i < end;) {
            std::size_t n = 1;
            while (i + n < end && columns_[i + n].body == columns_[i].body) ++n;
            // A name longer than its columns is cut to its first three letters ("ura" for one column).
            std::string name(BodyName(columns_[i].body));
            const std::size_t room = n * (CellWidth + CellGap) - CellGap;
            if (name.size() > room) name.resize(3);
            bodies += Padded(name, room + CellGap);
            for (std::size_t k = 0; k < n; ++k)
                events += Padded(lit_[i + k] ? std::string("lit") : std::string(ShortName(columns_[i + k].event)),
                                 CellWidth + CellGap);
            i += n;
        }
        out_ << Trimmed(bodies) << '\n' << Trimmed(events) << '\n';
    }

    void WriteMonth()
    {
        if (month_.empty()) return;
        const CivilDate& date = month_.front().date;
        const std::string title = std::string(MonthName(date.month)) + ' ' + std::to_string(date.year);
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const auto [first, end] = blocks_[b];
            out_ << '\n' << title;
            if (blocks_.size() > 1) out_ << "  (" << b + 1 << " of " << blocks_.size() << ")";
            out_ << '\n';
            WriteColumnHeadings(first, end);
            for (const DateLines& d : month_) {
                std::size_t lines = 1;
                for (std::size_t c = first; c < end; ++c) lines = std::max(lines, d.cells[c].size());
                for (std::size_t l = 0; l < lines; ++l) {
                    std::string line = l == 0 ? Padded(DateText(d.date), dateWidth_ + FieldGap) +
                                                    Padded(d.offset, OffsetWidth + FieldGap)
                                              : Padded("", PrefixWidth());
                    for (std::size_t c = first; c < end; ++c)
                        line += Padded(l < d.cells[c].size() ? d.cells[c][l] : "", CellWidth + CellGap);
                    out_ << Trimmed(line) << '\n';
                }
            }
        }
        month_.clear();
    }

    std::ostream& out_;
    std::size_t width_;
    std::size_t dateWidth_ = 10;
    std::vector<Column> columns_;         // the columns shown
    std::vector<bool> lit_;               // shown column: the Moon's light
    std::vector<std::size_t> shownOf_;    // the heading's column: its shown one
    std::vector<std::pair<std::size_t, std::size_t>> blocks_;  // [first, end) of the columns
    std::vector<DateLines> month_;
    std::size_t column_ = 0;
    Column last_;
    bool started_ = false;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> MakeTableWriter(std::ostream& out, int width)
{
    return std::make_unique<TableWriter>(out, width);
}

}  // namespace pe
