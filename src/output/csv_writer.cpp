// CSV: a header, then one row per event and one per date, body and phenomenon without one.
#include <string>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

class CsvWriter : public RowWriter {
public:
    CsvWriter(std::ostream& out, Precision precision) : out_(out), precision_(precision) {}
    void Begin(const TableHeading& h) override
    {
        // A run over several sites: one header, and the site's name first on every row.
        site_.clear();
        if (!h.listedSite.empty()) site_ = CsvField(h.listedSite) + ",";
        moon_ = HasMoon(h);
        if (h.firstSite)
            out_ << (h.listedSite.empty() ? "" : "site,")
                 << (moon_ ? "date,body,event,local_time,utc_offset,ut,state,illuminated,waxing\n"
                           : "date,body,event,local_time,utc_offset,ut,state\n");
    }
    void Row(const EventRow& row) override
    {
        // Only a site's name can hold a comma or a quote; no other field is quoted.
        const RowFields f = FieldsOf(row, precision_);
        line_ = site_;
        line_.append(f.date).append(",", 1).append(BodyName(row.body)).append(",", 1);
        line_.append(PhenomenonName(row.event)).append(",", 1).append(f.localTime).append(",", 1);
        line_.append(f.utcOffset).append(",", 1).append(f.ut).append(",", 1).append(DayStateName(row.state));
        if (moon_) {
            line_ += ',';
            if (row.illuminated >= 0) line_.append(IlluminatedText(row)).append(",", 1).append(row.waxing ? "yes" : "no");
            else line_ += ',';
        }
        line_ += '\n';
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

private:
    std::ostream& out_;
    Precision precision_;
    std::string line_;
    std::string site_;  // the site's field and its comma, or ""
    bool moon_ = false;  // the Moon's light is two more fields
};

}  // namespace

std::unique_ptr<RowWriter> MakeCsvWriter(std::ostream& out, Precision precision)
{
    return std::make_unique<CsvWriter>(out, precision);
}

}  // namespace pe
