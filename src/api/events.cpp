// The library's events: the rows of a table run, as the command line's CSV
// has them, through the run's own entry point.
#include <algorithm>
#include <string>

#include "api/api_request.hpp"
#include "common/event_names.hpp"
#include "common/run_time_error.hpp"
#include "output/row_writer.hpp"
#include "run/table_batch.hpp"

namespace planet_events {

namespace {

State StateOf(pe::DayState state)
{
    switch (state) {
    case pe::DayState::Event: return State::Event;
    case pe::DayState::Up: return State::Up;
    case pe::DayState::Down: return State::Down;
    case pe::DayState::None: return State::None;
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // when a new state is left out of the switch.
    return State::None;
}

// The rows of the run as the library's, to the caller's function.
class RowsToCaller : public pe::RowWriter {
public:
    // Only a reference is kept, so the caller's function must outlive this writer.
    explicit RowsToCaller(const std::function<void(const planet_events::Row&)>& each) : each_(each) {}

    void Row(const pe::EventRow& r) override
    {
        // Qualified because inside this class the plain name Row means the method.
        planet_events::Row row;
        row.date = pe::DateOf(r.localDate);
        row.body = std::string(pe::BodyName(r.body));
        row.event = std::string(pe::PhenomenonName(r.event));
        row.state = StateOf(r.state);
        row.offsetSeconds = r.offsetSeconds;
        // Only a day with an event has a time; otherwise ut, localHours and the Moon's fields keep
        // their defaults. A negative illuminated marks a row without that figure.
        if (r.state == pe::DayState::Event) {
            row.ut = pe::UnixSeconds(r.ut);
            row.localHours = static_cast<double>(r.localHours);
            if (r.illuminated >= 0) {
                row.illuminated = r.illuminated;
                row.waxing = r.waxing;
            }
        }
        each_(row);
    }

private:
    const std::function<void(const planet_events::Row&)>& each_;
};

}  // namespace

Heading Events(const Query& query, const std::function<void(const Row&)>& each)
{
    const pe::Request request = pe::CheckedRequest(pe::ArgumentsOf(query));
    pe::TableBatch batch = pe::TableBatchOf(request);
    // Queries given the same Cache share one node store. The cast must name the type the Cache
    // constructor stored.
    if (query.cache != nullptr) batch.nodes = std::static_pointer_cast<pe::NodeStore>(query.cache->nodes);
    RowsToCaller writer(each);
    try {
        // Rows reach the caller while the run is still going, before the heading is returned, so a
        // failure can follow rows already delivered.
        pe::WriteTableRun(batch, &writer, nullptr);
    } catch (const pe::RunTimeError& e) {
        throw SearchError(e.code(), std::string("Runtime error ") + std::to_string(e.code()) + ": " + e.what());
    }
    return pe::HeadingOf(request, batch.heading.zoneName, batch.heading.methodName);
}

// The shift turns megabytes into bytes, with at least one megabyte: 64 gives 67108864, and 0 gives
// 1048576.
Cache::Cache(std::size_t megabytes) : nodes(pe::MakeSharedSky(std::max<std::size_t>(megabytes, 1) << 20)) {}

std::size_t Cache::Bytes() const { return pe::SharedSkyBytes(*std::static_pointer_cast<pe::NodeStore>(nodes)); }

Table Events(const Query& query)
{
    Table table;
    // The lambda may hold the local table by reference because it is used only during this call.
    // If the search throws, the rows collected so far are dropped with the table.
    table.heading = Events(query, [&table](const Row& row) { table.rows.push_back(row); });
    return table;
}

}  // namespace planet_events
