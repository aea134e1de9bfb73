// The node store: every node computed once however many threads ask for it,
// and the places read through a shared store the same, bit for bit, as a
// cache's own, through generations replaced under the threads' feet.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "accurate/crossings.hpp"
#include "accurate/node_store.hpp"
#include "accurate/place_cache.hpp"

namespace pe {
namespace {

TEST(NodeStore, EachNodeIsComputedOnceWhateverTheThreadsAndAFailedOneAgain)
{
    constexpr int Threads = 8, Nodes = 3000;
    NodeTable<double, 64> table(-100, Nodes);
    std::atomic<std::size_t> bytes{0};
    NodeWaits waits;
    std::atomic<int> made{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Each thread walks the indices from a place of its own, so that
            // some meet a node another is computing.
            for (int n = 0; n < Nodes; ++n) {
                const std::int64_t k = -100 + (n + t * 37) % Nodes;
                const double* v = table.Get(k, bytes, waits, [&] {
                    made.fetch_add(1);
                    return static_cast<double>(k) * 0.5;
                });
                if (v == nullptr || *v != static_cast<double>(k) * 0.5) wrong.fetch_add(1);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(made.load(), Nodes);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(bytes.load(), 0u);

    // Outside the table's range: nothing stored, nothing made.
    EXPECT_EQ(table.Get(-101, bytes, waits, [] { return 1.0; }), nullptr);
    EXPECT_EQ(table.Get(Nodes - 100, bytes, waits, [] { return 1.0; }), nullptr);

    // A make that throws leaves the node to the next asker.
    NodeTable<double, 64> fresh(0, 10);
    EXPECT_THROW(fresh.Get(3, bytes, waits, []() -> double { throw std::runtime_error("no"); }),
                 std::runtime_error);
    const double* v = fresh.Get(3, bytes, waits, [] { return 7.0; });
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, 7.0);
}

// Threads reading one store (and, with a tiny generation, a store that
// begins a new generation at nearly every step), its sampled places
// included, see the places a cache of its own computes, bit for bit, at
// every body and across the eras.
TEST(NodeStore, SharedPlacesAreTheOwnCachesBitForBit)
{
    const Body bodies[] = {Body::Sun, Body::Moon, Body::Mercury, Body::Saturn};
    const double starts[] = {-365242.5, 10.0, 9500.3, 365000.0};
    constexpr int Samples = 300;
    // Every other instant a sampling instant of the search.
    const auto at = [&](int i) {
        const double t = starts[i % 4] + (i / 8) * 0.2371;
        return i % 8 < 4 ? t : std::floor(t / SearchStepDays) * SearchStepDays;
    };
    std::vector<PlaceOfDate> own;
    {
        PlaceCache cache;
        for (Body b : bodies)
            for (int i = 0; i < Samples; ++i) own.push_back(cache.PlaceAt(b, at(i)));
    }
    for (std::size_t limit : {NodeStore::DefaultGenerationBytes, std::size_t{1}}) {
        const auto store = std::make_shared<NodeStore>(limit, true);
        std::atomic<int> different{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                PlaceCache cache(std::nullopt, store);
                std::size_t n = 0;
                for (Body b : bodies)
                    for (int i = 0; i < Samples; ++i, ++n) {
                        // Half the threads walk backwards.
                        const int j = t % 2 ? Samples - 1 - i : i;
                        const PlaceOfDate p = cache.PlaceAt(b, at(j));
                        const PlaceOfDate& q = own[n - i + j];
                        if (p.trueOfDate != q.trueOfDate || p.siderealTime != q.siderealTime) different.fetch_add(1);
                    }
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(different.load(), 0) << "generation limit " << limit;
        if (limit == 1) EXPECT_GT(store->Generations(), 10u);
        else EXPECT_EQ(store->Generations(), 1u);
    }
}

}  // namespace
}  // namespace pe
