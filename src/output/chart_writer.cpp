// The chart as a writer of table runs: the rows of the run are kept, and the
// page is drawn from them once the last date is in.
#include <algorithm>

#include "calendar/day_number.hpp"
#include "output/chart_svg.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

class ChartWriter : public RowWriter {
public:
    ChartWriter(std::vector<Column> curves, std::ostream& out, std::vector<EventRow> beside)
        : out_(out), beside_(std::move(beside))
    {
        for (const Column& c : curves) request_.curves.push_back({c.body, c.event});
    }
    void Begin(const TableHeading& heading) override
    {
        request_.latitude = static_cast<double>(heading.latitude);
        request_.longitude = static_cast<double>(heading.longitude);
        request_.zoneName = heading.zoneName;
        request_.methodName = heading.methodName;
        request_.firstDay = DayNumberOfDate(heading.firstDate);
        request_.lastDay = request_.firstDay;
        // Every date has a row of every column, and a few a second one: room
        // for all of them at once, as a vector that grows by doubling would
        // hold up to three times the rows while it copies them.
        rows_.reserve(static_cast<std::size_t>(std::max(heading.days, 1L)) * (heading.columns.size() + 1) +
                      beside_.size());
        // The rows of the dates before the span first: the chart's rows are in date order.
        for (const EventRow& row : beside_)
            if (row.localDay < request_.firstDay) rows_.push_back(row);
    }
    // The span is the dates the run went through: the calendar's end may cut it short.
    void BeginDate(const DateSpan& span) override { request_.lastDay = span.localDay; }
    void Row(const EventRow& row) override { rows_.push_back(row); }
    void End() override
    {
        for (const EventRow& row : beside_)
            if (row.localDay > request_.lastDay) rows_.push_back(row);
        out_ << ChartSvg(request_, rows_);
    }

private:
    std::ostream& out_;
    ChartRequest request_;
    std::vector<EventRow> beside_;
    std::vector<EventRow> rows_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeChartWriter(std::vector<Column> curves, std::ostream& out,
                                           std::vector<EventRow> beside)
{
    return std::make_unique<ChartWriter>(std::move(curves), out, std::move(beside));
}

}  // namespace pe
