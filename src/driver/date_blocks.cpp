#include "driver/date_blocks.hpp"

#include <atomic>
#include <system_error>
#include <thread>

namespace pe {

void RunOnThreads(int jobs, std::size_t count, const std::function<void(std::size_t)>& task)
{
    if (jobs <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) task(i);
        return;
    }
    std::atomic<std::size_t> nextIndex{0};
    const auto work = [&] {
        for (std::size_t i = nextIndex++; i < count; i = nextIndex++) task(i);
    };
    // The calling thread is one of the workers.
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(jobs), count) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do the work.
    }
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace pe
