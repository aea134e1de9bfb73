// CSV: a header, then one row per event and one per date, body and phenomenon without one.
#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

class CsvWriter : public RowWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void Begin(const TableHeading&) override { out_ << "date,body,event,local_time,utc_offset,ut,state\n"; }
    void Row(const EventRow& row) override
    {
        // No field can hold a comma or a quote, so none is quoted.
        const RowFields f = FieldsOf(row);
        out_ << f.date << ',' << BodyName(row.body) << ',' << PhenomenonName(row.event) << ','
             << f.localTime << ',' << f.utcOffset << ',' << f.ut << ',' << DayStateName(row.state) << '\n';
    }

private:
    std::ostream& out_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeCsvWriter(std::ostream& out) { return std::make_unique<CsvWriter>(out); }

}  // namespace pe
