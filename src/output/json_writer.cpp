// JSON Lines: one object per CSV row, with the CSV's keys and values as strings.
#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// The values are dates, names and digits: nothing needs escaping.
void Member(std::ostream& out, const char* key, std::string_view value, bool first = false)
{
    out << (first ? "{\"" : ",\"") << key << "\":\"" << value << '"';
}

class JsonWriter : public RowWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    void Row(const EventRow& row) override
    {
        const RowFields f = FieldsOf(row);
        const bool event = row.state == DayState::Event;
        Member(out_, "date", f.date, true);
        Member(out_, "body", BodyName(row.body));
        Member(out_, "event", PhenomenonName(row.event));
        if (event) Member(out_, "local_time", f.localTime);
        else out_ << ",\"local_time\":null";
        Member(out_, "utc_offset", f.utcOffset);
        if (event) Member(out_, "ut", f.ut);
        else out_ << ",\"ut\":null";
        Member(out_, "state", DayStateName(row.state));
        out_ << "}\n";
    }

private:
    std::ostream& out_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeJsonWriter(std::ostream& out) { return std::make_unique<JsonWriter>(out); }

}  // namespace pe
