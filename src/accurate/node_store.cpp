// The shared grid nodes: their tables and generations.
#include "accurate/node_store.hpp"

#include <cmath>

#include "accurate/crossings.hpp"
#include "accurate/place_cache.hpp"

namespace pe {

namespace {

// TT days from J2000 the tables cover either side: the years 0 to 4000,
// the method's years and the tests' with room.
constexpr double SpanDays = 730500.0;

// The first grid index of a table of step h days, and how many.
std::int64_t FirstIndex(double h) { return static_cast<std::int64_t>(std::floor(-SpanDays / h)) - 4; }
std::int64_t IndexCount(double h) { return 2 * static_cast<std::int64_t>(std::ceil(SpanDays / h)) + 8; }

std::int64_t FirstBlock(double h) { return FirstIndex(h) / Vsop87BlockMax - 1; }
std::int64_t BlockCount(double h) { return IndexCount(h) / Vsop87BlockMax + 2; }

}  // namespace

NodeGeneration::NodeGeneration(bool keepSamples)
    : earth(FirstIndex(EarthStepDays), IndexCount(EarthStepDays)),
      equator(FirstIndex(EquatorStepDays), IndexCount(EquatorStepDays))
{
    for (Body b : {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn, Body::Uranus,
                   Body::Neptune, Body::Sun, Body::Moon}) {
        const auto i = static_cast<std::size_t>(b);
        const double h = PlaceCache::StepOf(b);
        bodies[i] = std::make_unique<NodeTable<StateVector, 1024>>(FirstIndex(h), IndexCount(h));
        if (keepSamples)
            samples[i] = std::make_unique<NodeTable<PlaceOfDate, 4096>>(FirstIndex(SearchStepDays),
                                                                        IndexCount(SearchStepDays));
        if (b == Body::Sun) continue;  // the Sun's place is the Earth's
        const double s = PlaceCache::SourceStepDays(b);
        series[i] = std::make_unique<NodeTable<SeriesBlock, 16>>(FirstBlock(s), BlockCount(s));
    }
}

std::shared_ptr<NodeGeneration> NodeStore::Current()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!current_ || Full(*current_)) {
        current_ = std::make_shared<NodeGeneration>(keepSamples_);
        ++generations_;
    }
    return current_;
}

std::size_t NodeStore::Bytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return current_ ? current_->Bytes() : 0;
}

std::size_t NodeStore::Generations() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return generations_;
}

}  // namespace pe
