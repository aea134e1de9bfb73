// Every row of one run to several writers.
#include "output/row_writer.hpp"

namespace pe {

namespace {

// Calls pass straight through in list order with nothing buffered, so writers sharing one stream
// would interleave their text; an empty list drops the run.
class FanOutWriter : public RowWriter {
public:
    explicit FanOutWriter(std::vector<RowWriter*> writers) : writers_(std::move(writers)) {}
    void Begin(const TableHeading& heading) override
    {
        for (RowWriter* w : writers_) w->Begin(heading);
    }
    void BeginDate(const DateSpan& span) override
    {
        for (RowWriter* w : writers_) w->BeginDate(span);
    }
    void Row(const EventRow& row) override
    {
        for (RowWriter* w : writers_) w->Row(row);
    }
    void End() override
    {
        for (RowWriter* w : writers_) w->End();
    }

private:
    // Not owned: each pointer must be non-null and outlive the last call made here, as nothing
    // checks or deletes it.
    std::vector<RowWriter*> writers_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeFanOutWriter(std::vector<RowWriter*> writers)
{
    return std::make_unique<FanOutWriter>(std::move(writers));
}

}  // namespace pe
