// The wide layout of CSV and JSON Lines, for spreadsheets: one row per local
// date, one field per body and phenomenon.
#include <algorithm>
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// A field of a date: its local times joined by ';', or the word of its state.
void AddToField(std::string& field, const EventRow& row)
{
    if (!field.empty()) field += ';';
    field += row.state == DayState::Event ? FieldsOf(row).localTime : std::string(DayStateName(row.state));
}

class WideWriter : public RowWriter {
public:
    WideWriter(std::ostream& out, bool json) : out_(out), json_(json) {}

    void Begin(const TableHeading& h) override
    {
        columns_ = h.columns;
        names_ = {"date", "utc_offset"};
        for (const Column& c : columns_)
            names_.push_back(std::string(BodyName(c.body)) + '_' + std::string(PhenomenonName(c.event)));
        if (json_) return;
        // The names are letters and underscores: nothing needs quoting.
        std::string header;
        for (const std::string& name : names_) header.append(header.empty() ? "" : ",").append(name);
        out_ << header << '\n';
    }

    void BeginDate(const DateSpan& span) override
    {
        Flush();
        fields_.assign(names_.size(), {});
        fields_[0] = DateText(span.localDate);
        fields_[1] = OffsetText(span.offsetAtStart);
        open_ = true;
    }

    void Row(const EventRow& row) override
    {
        if (!open_) return;
        const auto c = std::find_if(columns_.begin(), columns_.end(),
                                    [&](const Column& k) { return k.body == row.body && k.event == row.event; });
        if (c != columns_.end()) AddToField(fields_[2 + static_cast<std::size_t>(c - columns_.begin())], row);
    }

    void End() override { Flush(); }

private:
    void Flush()
    {
        if (!open_) return;
        open_ = false;
        line_.clear();
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            // Dates, offsets, times and words: no field holds a comma or a quote.
            if (json_) line_.append(i ? ",\"" : "{\"").append(names_[i]).append("\":\"").append(fields_[i]).append(1, '"');
            else line_.append(i ? "," : "").append(fields_[i]);
        }
        line_ += json_ ? "}\n" : "\n";
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

    std::ostream& out_;
    bool json_;
    std::vector<Column> columns_;
    std::vector<std::string> names_;
    std::vector<std::string> fields_;
    std::string line_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> MakeWideCsvWriter(std::ostream& out) { return std::make_unique<WideWriter>(out, false); }
std::unique_ptr<RowWriter> MakeWideJsonWriter(std::ostream& out) { return std::make_unique<WideWriter>(out, true); }

}  // namespace pe
