// An HTML table for people on a web page: a line per local date, a column
// per body and phenomenon, each cell the local times of the CSV (or what the
// body did all day), so that a cell reads as the CSV row of the same run.
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// A column's heading for people: "Sun civil dusk", "Mars rise"; a phase
// of the Moon by its title alone ("Full Moon").
std::string Heading(const Column& c)
{
    const PhenomenonRow& row = RowOf(c.event);
    std::string title(row.title);
    if (row.owners == BodySet::Of({Body::Moon})) return title;
    if (!title.empty() && title[0] >= 'A' && title[0] <= 'Z') title[0] = static_cast<char>(title[0] - 'A' + 'a');
    return Capitalised(BodyName(c.body)) + ' ' + title;
}

// What a cell says for a date without the event.
const char* StateText(DayState state)
{
    switch (state) {
    case DayState::Up: return "up all day";
    case DayState::Down: return "down all day";
    case DayState::Event:
    case DayState::None: return "none";
    }
    return "none";
}

class HtmlTableWriter : public RowWriter {
public:
    explicit HtmlTableWriter(std::ostream& out) : out_(out) {}

    void Begin(const TableHeading& heading) override
    {
        columns_ = heading.columns;
        cells_.assign(columns_.size(), std::string());
        out_ << "<table>\n<thead><tr><th scope=\"col\">Date</th><th scope=\"col\">UTC offset</th>";
        for (const Column& c : columns_)
            out_ << "<th scope=\"col\">" << Heading(c) << "</th>";
        out_ << "</tr></thead>\n<tbody>\n";
    }

    void BeginDate(const DateSpan& span) override
    {
        Flush();
        open_ = true;
        line_ = "<tr><th scope=\"row\">" + DateText(span.localDate) + "</th><td>" + OffsetText(span.offsetAtStart);
        // The clocks change on this date: each time is in its own instant's offset.
        if (span.offsetAtEnd != span.offsetAtStart) line_ += " <abbr title=\"the clocks change on this date\">*</abbr>";
        line_ += "</td>";
        next_ = 0;
    }

    void Row(const EventRow& row) override
    {
        // Rows come column after column; find this one's from the last.
        while (next_ < columns_.size() &&
               !(columns_[next_].body == row.body && columns_[next_].event == row.event))
            ++next_;
        if (next_ == columns_.size()) return;
        std::string& cell = cells_[next_];
        if (!cell.empty()) cell += "<br>";
        if (row.state == DayState::Event) cell += FieldsOf(row).localTime;
        else cell += StateText(row.state);
    }

    void End() override
    {
        Flush();
        out_ << "</tbody>\n</table>\n";
    }

private:
    void Flush()
    {
        if (!open_) return;
        out_ << line_;
        for (std::string& cell : cells_) {
            out_ << "<td>" << cell << "</td>";
            cell.clear();
        }
        out_ << "</tr>\n";
        open_ = false;
    }

    std::ostream& out_;
    std::vector<Column> columns_;
    std::vector<std::string> cells_;
    std::string line_;
    std::size_t next_ = 0;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> MakeHtmlTableWriter(std::ostream& out) { return std::make_unique<HtmlTableWriter>(out); }

}  // namespace pe
