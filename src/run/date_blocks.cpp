#include "run/date_blocks.hpp"

#include <system_error>

namespace pe {

ParallelSearch::ParallelSearch(int helpers, std::size_t count, std::function<void(std::size_t)> task)
    : count_(count), task_(std::move(task))
{
    const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(helpers, 0)), count);
    threads_.reserve(wanted);
    try {
        for (std::size_t t = 0; t < wanted; ++t) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and Help do the work.
    }
}

ParallelSearch::~ParallelSearch()
{
    Cancel();
    for (std::thread& t : threads_) t.join();
}

void ParallelSearch::Help()
{
    Work();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void ParallelSearch::Work()
{
    for (std::size_t i = next_++; i < count_; i = next_++) task_(i);
}

}  // namespace pe
