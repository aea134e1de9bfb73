// JSON Lines: one object per CSV row, with the CSV's keys and values as strings.
#include <string>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// The values are dates, names and digits (a site's name escaped beforehand).
void Member(std::string& line, const char* key, std::string_view value)
{
    line.append(line.empty() ? "{\"" : ",\"").append(key).append("\":\"").append(value).append(1, '"');
}

void NullMember(std::string& line, const char* key) { line.append(",\"").append(key).append("\":null"); }

class JsonWriter : public RowWriter {
public:
    JsonWriter(std::ostream& out, Precision precision) : out_(out), precision_(precision) {}
    void Begin(const TableHeading& h) override
    {
        site_ = JsonText(h.listedSite);
        moon_ = HasMoon(h);
    }
    void Row(const EventRow& row) override
    {
        const RowFields f = FieldsOf(row, precision_);
        const bool event = row.state == DayState::Event;
        line_.clear();
        // A run over several sites names the site first.
        if (!site_.empty()) Member(line_, "site", site_);
        Member(line_, "date", f.date);
        Member(line_, "body", BodyName(row.body));
        Member(line_, "event", PhenomenonName(row.event));
        if (event) Member(line_, "local_time", f.localTime);
        else NullMember(line_, "local_time");
        Member(line_, "utc_offset", f.utcOffset);
        if (event) Member(line_, "ut", f.ut);
        else NullMember(line_, "ut");
        Member(line_, "state", DayStateName(row.state));
        if (moon_) {
            if (row.illuminated >= 0) {
                Member(line_, "illuminated", IlluminatedText(row));
                Member(line_, "waxing", row.waxing ? "yes" : "no");
            } else {
                NullMember(line_, "illuminated");
                NullMember(line_, "waxing");
            }
        }
        line_ += "}\n";
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

private:
    std::ostream& out_;
    Precision precision_;
    std::string line_;
    std::string site_;
    bool moon_ = false;  // runs with the Moon have its light in every row
};

}  // namespace

std::unique_ptr<RowWriter> MakeJsonWriter(std::ostream& out, Precision precision)
{
    return std::make_unique<JsonWriter>(out, precision);
}

}  // namespace pe
