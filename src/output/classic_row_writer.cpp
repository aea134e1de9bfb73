// The classic result lines from the rows of one column: one line per local
// date, "1000  0" without an event, two events on one pair line.
#include "output/row_writer.hpp"

#include <stdexcept>

#include "common/event_names.hpp"

namespace pe {

namespace {

// The classic line of a phenomenon: rising, setting or transit.
EventKind KindOf(Phenomenon event)
{
    const EventKind kind = RowOf(event).classicLine;
    if (kind == 0) throw std::invalid_argument("classic lines: not one of rising, setting and transit");
    return kind;
}

class ClassicRowWriter : public RowWriter {
public:
    explicit ClassicRowWriter(ResultLineSink& out) : out_(out) {}
    void BeginDate(const DateSpan& span) override
    {
        Flush();
        date_ = span.localDate;
        open_ = true;
    }
    void Row(const EventRow& row) override
    {
        kind_ = KindOf(row.event);
        name_ = PlanetName(PlanetIndexOf(row.body));
        // As the classic bookkeeping: the two earliest of a date, stored as Real48.
        if (row.state == DayState::Event && count_ < 2) local_[count_++] = row.localHours;
    }
    void End() override { Flush(); }

private:
    void Flush()
    {
        if (!open_) return;
        Int16 h1 = 0, m1 = 0, h2 = 0, m2 = 0;
        SplitHours(count_ == 0 ? Real48(NoHeldEvent) : local_[0], h1, m1);
        if (count_ < 2) {
            WriteEventLine(date_.day, date_.month, date_.year, kind_, h1, m1, name_, out_);
        } else {
            SplitHours(local_[1], h2, m2);
            WriteEventPairLine(date_.day, date_.month, date_.year, kind_, h1, m1, h2, m2, name_, out_);
        }
        count_ = 0;
        open_ = false;
    }

    ResultLineSink& out_;
    CivilDate date_;
    bool open_ = false;
    EventKind kind_ = Rising;
    std::string_view name_;
    int count_ = 0;
    Real48 local_[2];
};

}  // namespace

std::unique_ptr<RowWriter> MakeClassicRowWriter(ResultLineSink& out)
{
    return std::make_unique<ClassicRowWriter>(out);
}

}  // namespace pe
