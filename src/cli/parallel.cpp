/*
 * Hands out indexes to several threads through one shared counter, with the calling thread working
 * beside its helpers.
 */
#include "parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zelk::cli {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    std::size_t failureIndex = count;

    auto worker = [&] {
        // The atomic increment gives each index to one thread. After a failure, calls already
        // running finish, but no thread starts another once it sees the flag.
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                // Several running calls may fail: if 5 fails first and then 2, the exception of 2
                // replaces it.
                if (i < failureIndex) {
                    failure = std::current_exception();
                    failureIndex = i;
                }
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0, hence the minimum of 1. The calling thread is one of the
    // count, so 3 tasks on 8 cores start 2 helpers.
    const std::size_t threadCount =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threadCount; ++t) {
            helpers.emplace_back(worker);
        }
        worker();
    } // every helper has joined here
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace zelk::cli
