// The grid nodes of the sky, computed once and shared read-only by every
// thread, site and request that asks for the same instants.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>

#include "accurate/apparent_place.hpp"
#include "accurate/vsop87.hpp"

namespace pe {

// NodeWaits
//
// Where threads wait for a node another thread is computing: the only lock
// of the store, taken by a thread that must wait and by the thread that
// publishes a node while any waits.
//
// Notes:
//  1. A publisher stores the state, then reads the count of waiters; a
//     waiter counts itself, then reads the state under the lock (both in
//     the single order of sequentially consistent operations). So either the
//     publisher sees the waiter and wakes it under the lock, or the waiter
//     sees the state published and does not sleep.
class NodeWaits {
public:
    static constexpr std::uint8_t Empty = 0, Computing = 1, Ready = 2;

    // Sets a node's state (Ready, or Empty when its make threw) and wakes
    // the threads waiting.
    void Publish(std::atomic<std::uint8_t>& state, std::uint8_t to)
    {
        state.store(to, std::memory_order_seq_cst);
        if (waiting_.load(std::memory_order_seq_cst) == 0) return;
        { std::lock_guard<std::mutex> lock(mutex_); }
        changed_.notify_all();
    }

    // Waits while the node is being computed; returns its state then.
    std::uint8_t Await(const std::atomic<std::uint8_t>& state)
    {
        waiting_.fetch_add(1, std::memory_order_seq_cst);
        std::uint8_t seen;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return (seen = state.load(std::memory_order_seq_cst)) != Computing; });
        }
        waiting_.fetch_sub(1, std::memory_order_seq_cst);
        return seen;
    }

private:
    std::atomic<int> waiting_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
};

// NodeTable
//
// Nodes of one kind (the Earth, the equator, one body's geocentric place,
// one planet's block of series values) by their grid index, each computed
// by one thread and published once.
//
// Notes:
//  1. The nodes sit in pages of PageNodes, a page allocated at the first
//     node asked of it and published through an atomic pointer. Each node
//     has a state of its own: empty, being computed, ready. The thread that
//     moves it from empty to being computed computes it and publishes it
//     with a release store; a reader that sees it ready reads it after an
//     acquire load, without a lock. A thread that finds a node being
//     computed waits for it (NodeWaits) rather than compute it again: the
//     threads of a run start together on the same nodes. A node's make
//     never waits for a node of its own table, so no wait is circular.
//  2. Indices outside [first, first + count) are never stored: Find
//     returns nothing and the caller computes the node itself.
//  3. A published node never changes and is freed with the table: a
//     pointer into the table stays good while the table lives.
template <class T, std::size_t PageNodes>
class NodeTable {
public:
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

    NodeTable(std::int64_t first, std::int64_t count)
        : first_(first), count_(count), pages_(new std::atomic<Page*>[PageCount(count)])
    {
        for (std::size_t i = 0; i < PageCount(count); ++i) pages_[i].store(nullptr, std::memory_order_relaxed);
    }
    NodeTable(const NodeTable&) = delete;
    NodeTable& operator=(const NodeTable&) = delete;
    ~NodeTable()
    {
        for (std::size_t i = 0; i < PageCount(count_); ++i) delete pages_[i].load(std::memory_order_relaxed);
    }

    // The node at index k: the stored one, or make()'s value stored now;
    // nullptr when k is out of the table's range (note 2). bytes counts the
    // pages allocated; waits is where a thread waits for another's node.
    template <class Make>
    const T* Get(std::int64_t k, std::atomic<std::size_t>& bytes, NodeWaits& waits, Make&& make)
    {
        if (k < first_ || k >= first_ + count_) return nullptr;
        const auto at = static_cast<std::size_t>(k - first_);
        Page* page = PageOf(at / PageNodes, bytes);
        const std::size_t i = at % PageNodes;
        std::atomic<std::uint8_t>& state = page->state[i];
        std::uint8_t seen = state.load(std::memory_order_acquire);
        while (seen != Ready) {
            if (seen == Empty && state.compare_exchange_strong(seen, Computing, std::memory_order_acquire)) {
                try {
                    ::new (page->NodeAt(i)) T(make());
                } catch (...) {
                    waits.Publish(state, Empty);
                    throw;
                }
                waits.Publish(state, Ready);
                break;
            }
            if (seen == Computing) seen = waits.Await(state);
        }
        return page->Node(i);
    }

private:
    static constexpr std::uint8_t Empty = NodeWaits::Empty, Computing = NodeWaits::Computing,
                                  Ready = NodeWaits::Ready;
    struct Page {
        Page()
        {
            for (auto& s : state) s.store(Empty, std::memory_order_relaxed);
        }
        void* NodeAt(std::size_t i) { return node + i * sizeof(T); }
        const T* Node(std::size_t i) { return std::launder(static_cast<const T*>(NodeAt(i))); }
        std::array<std::atomic<std::uint8_t>, PageNodes> state;
        // Left unwritten until a node is computed: a page few nodes of
        // which are asked costs the memory of those few.
        alignas(T) unsigned char node[sizeof(T) * PageNodes];
    };
    static std::size_t PageCount(std::int64_t count)
    {
        return static_cast<std::size_t>((count + static_cast<std::int64_t>(PageNodes) - 1) /
                                        static_cast<std::int64_t>(PageNodes));
    }
    Page* PageOf(std::size_t p, std::atomic<std::size_t>& bytes)
    {
        Page* page = pages_[p].load(std::memory_order_acquire);
        if (page != nullptr) return page;
        auto fresh = std::make_unique<Page>();
        if (pages_[p].compare_exchange_strong(page, fresh.get(), std::memory_order_acq_rel)) {
            bytes.fetch_add(sizeof(Page), std::memory_order_relaxed);
            return fresh.release();
        }
        return page;  // another thread's page
    }

    std::int64_t first_, count_;
    std::unique_ptr<std::atomic<Page*>[]> pages_;
};

// What the search needs of a body at one instant.
struct PlaceOfDate {
    Vector3 trueOfDate{};     // apparent geocentric vector, true equator of date, AU
    double siderealTime = 0;  // Greenwich apparent sidereal time, radians
};

// The nodes of one planet's series (or the Moon's) computed together.
using SeriesBlock = std::array<StateVector, Vsop87BlockMax>;

// NodeGeneration
//
// One set of tables: the Earth's nodes, the equator's, each body's
// geocentric nodes and each series' blocks, over the years 0 to 4000 (an
// instant outside them is computed and not kept).
struct NodeGeneration {
    // With samples, the tables of the sampled places too.
    explicit NodeGeneration(bool samples);

    // Bytes of the pages allocated so far.
    std::size_t Bytes() const { return bytes.load(std::memory_order_relaxed); }

    std::atomic<std::size_t> bytes{0};
    NodeWaits waits;
    NodeTable<EarthState, 256> earth;
    NodeTable<EquatorOfDate, 256> equator;
    std::array<std::unique_ptr<NodeTable<StateVector, 1024>>, 10> bodies;   // by Body
    std::array<std::unique_ptr<NodeTable<SeriesBlock, 16>>, 10> series;    // by Body: planets and Moon
    // The places at the search's sampling instants, in UT (for the store's
    // Delta T), when the store keeps them.
    std::array<std::unique_ptr<NodeTable<PlaceOfDate, 4096>>, 10> samples;  // by Body
};

// NodeStore
//
// The nodes a run's (or a server's) method objects share: a generation of
// tables, replaced by a fresh one once it holds more than its bytes.
//
// Notes:
//  1. A method object holds the generation it reads (a shared pointer), so
//     a replaced generation lives until the last object reading it moves on
//     and is freed then: the memory is the current generation's, plus the
//     ones still read, each under the limit and the pages of one call.
//  2. The values never depend on the generation: a node is the same
//     function of its index in every one.
//  3. The places at sampling instants are kept only by a store asked to
//     (one read for many sites: a sites run, a server), and depend on Delta
//     T: a store keeps them for one setting (SamplesFor), and a cache of
//     another setting reads only the store's nodes of TT, which depend on
//     none.
//  4. Current takes a lock; it is called when a method object starts and
//     when its generation is full, never on the path of a place.
class NodeStore {
public:
    // 64 MiB: some 20 years of every body's nodes and sampled places, a
    // century of the nodes alone.
    static constexpr std::size_t DefaultGenerationBytes = std::size_t{64} << 20;

    // A store; with keepSamples, of the sampled places too, for Delta T
    // fixed at the seconds given, or from DeltaTSeconds (nothing).
    explicit NodeStore(std::size_t generationBytes = DefaultGenerationBytes, bool keepSamples = false,
                       std::optional<double> deltaTSeconds = std::nullopt)
        : limit_(generationBytes), keepSamples_(keepSamples), deltaTSeconds_(deltaTSeconds)
    {
    }

    // Whether the store keeps the sampled places of a cache of this Delta T.
    bool SamplesFor(const std::optional<double>& deltaTSeconds) const
    {
        return keepSamples_ && deltaTSeconds == deltaTSeconds_;
    }

    // The generation to read: the current one, or a fresh one in its place
    // when it is full.
    std::shared_ptr<NodeGeneration> Current();

    // Whether a generation holds more than the limit.
    bool Full(const NodeGeneration& g) const { return g.Bytes() > limit_; }

    // Generations begun so far (1 once Current is called).
    std::size_t Generations() const;

    // Bytes of the current generation's pages.
    std::size_t Bytes() const;

private:
    std::size_t limit_;
    bool keepSamples_;
    std::optional<double> deltaTSeconds_;
    mutable std::mutex mutex_;
    std::shared_ptr<NodeGeneration> current_;
    std::size_t generations_ = 0;
};

}  // namespace pe
