// The rows of some of a run's columns to a writer: a table beside a chart
// shows the columns asked for, not the Sun's that only shade the chart.
#include <algorithm>

#include "output/row_writer.hpp"

namespace pe {

namespace {

class ColumnsWriter : public RowWriter {
public:
    ColumnsWriter(RowWriter& inner, std::vector<Column> columns) : inner_(inner), columns_(std::move(columns)) {}
    void Begin(const TableHeading& heading) override
    {
        TableHeading shown = heading;
        shown.columns = columns_;
        inner_.Begin(shown);
    }
    void BeginDate(const DateSpan& span) override { inner_.BeginDate(span); }
    void Row(const EventRow& row) override
    {
        // A handful of columns at most: a scan is cheaper than any lookup.
        const bool shown = std::any_of(columns_.begin(), columns_.end(), [&](const Column& c) {
            return c.body == row.body && c.event == row.event;
        });
        if (shown) inner_.Row(row);
    }
    void End() override { inner_.End(); }

private:
    RowWriter& inner_;
    std::vector<Column> columns_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeColumnsWriter(RowWriter& inner, std::vector<Column> columns)
{
    return std::make_unique<ColumnsWriter>(inner, std::move(columns));
}

}  // namespace pe
