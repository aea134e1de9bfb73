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
void AddToField(std::string& field, const EventRow& row, Precision precision)
{
    if (!field.empty()) field += ';';
    field += row.state == DayState::Event ? FieldsOf(row, precision).localTime : std::string(DayStateName(row.state));
}

class WideWriter : public RowWriter {
public:
    WideWriter(std::ostream& out, bool json, Precision precision) : out_(out), json_(json), precision_(precision) {}

    void Begin(const TableHeading& h) override
    {
        columns_ = h.columns;
        names_ = {"date", "utc_offset"};
        fieldOf_.clear();
        // Each of the Moon's columns is followed by its light at the events:
        // the illuminated fractions and whether waxing, joined by ';' as the times.
        for (const Column& c : columns_) {
            fieldOf_.push_back(names_.size());
            const std::string name = std::string(BodyName(c.body)) + '_' + std::string(PhenomenonName(c.event));
            names_.push_back(name);
            if (c.body != Body::Moon) continue;
            names_.push_back(name + "_illuminated");
            names_.push_back(name + "_waxing");
        }
        // A run over a list of sites: the site first on every row, one header.
        site_.clear();
        if (!h.listedSite.empty())
            site_ = json_ ? "{\"site\":\"" + JsonText(h.listedSite) + "\"" : CsvField(h.listedSite) + ",";
        if (json_ || !h.firstSite) return;
        // The names are letters and underscores: nothing needs quoting.
        std::string header = h.listedSite.empty() ? "" : "site";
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
        if (c == columns_.end()) return;
        const std::size_t f = fieldOf_[static_cast<std::size_t>(c - columns_.begin())];
        AddToField(fields_[f], row, precision_);
        if (row.body != Body::Moon || row.state != DayState::Event) return;
        for (std::size_t k : {f + 1, f + 2})
            if (!fields_[k].empty()) fields_[k] += ';';
        fields_[f + 1] += IlluminatedText(row);
        fields_[f + 2] += row.waxing ? "yes" : "no";
    }

    void End() override { Flush(); }

private:
    void Flush()
    {
        if (!open_) return;
        open_ = false;
        line_ = site_;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            // Dates, offsets, times and words: no field holds a comma or a quote.
            if (json_)
                line_.append(i || !site_.empty() ? ",\"" : "{\"").append(names_[i]).append("\":\"").append(fields_[i]).append(1, '"');
            else line_.append(i ? "," : "").append(fields_[i]);
        }
        line_ += json_ ? "}\n" : "\n";
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

    std::ostream& out_;
    bool json_;
    Precision precision_;
    std::vector<Column> columns_;
    std::vector<std::string> names_;
    std::vector<std::size_t> fieldOf_;  // each column's field
    std::vector<std::string> fields_;
    std::string line_;
    std::string site_;  // the site's field and its comma (JSON: the object's opening and member), or ""
    bool open_ = false;
};

}  // namespace

std::unique_ptr<RowWriter> MakeWideCsvWriter(std::ostream& out, Precision precision)
{
    return std::make_unique<WideWriter>(out, false, precision);
}
std::unique_ptr<RowWriter> MakeWideJsonWriter(std::ostream& out, Precision precision)
{
    return std::make_unique<WideWriter>(out, true, precision);
}

}  // namespace pe
