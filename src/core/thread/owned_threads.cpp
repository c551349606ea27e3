#include "thread/owned_threads.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zelk::thread {

namespace {

using Clock = std::chrono::steady_clock;

struct Owned {
    std::thread thread;
    bool ended = false; // guarded by Registry::mutex
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<Owned> threads;
    std::vector<std::function<bool(std::chrono::milliseconds)>> waiters;
};

/// Never destroyed: it is the holder of the threads left behind, and the exit handler and those
/// threads use it to the very end.
Registry& registry() {
    static auto* const kept = new Registry;
    return *kept;
}

void waitAtProcessEnd() {
    waitForOwnedWork(kExitWaitLimit);
}

/// Registered on first use, so it runs before the statics of whatever the owned work set up
/// before are torn down.
void registerExitWait() {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(waitAtProcessEnd); });
}

/// Joins the threads whose work has returned (a join that waits only for the thread's own
/// exit). Called with the registry's mutex held.
void joinEnded(Registry& owned) {
    for (auto it = owned.threads.begin(); it != owned.threads.end();) {
        if (it->ended) {
            it->thread.join();
            it = owned.threads.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void startOwnedThread(std::function<void()> work) {
    registerExitWait();
    Registry& owned = registry();
    const std::lock_guard lock(owned.mutex);
    joinEnded(owned);
    Owned& slot = owned.threads.emplace_back();
    slot.thread = std::thread([&owned, &slot, work = std::move(work)] {
        work();
        const std::lock_guard lock(owned.mutex);
        slot.ended = true;
        owned.ended.notify_all();
    });
}

void waitAtExit(std::function<bool(std::chrono::milliseconds)> waitUpTo) {
    registerExitWait();
    Registry& owned = registry();
    const std::lock_guard lock(owned.mutex);
    owned.waiters.push_back(std::move(waitUpTo));
}

bool waitForOwnedWork(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    Registry& owned = registry();
    std::vector<std::function<bool(std::chrono::milliseconds)>> waiters;
    bool allEnded = true;
    {
        std::unique_lock lock(owned.mutex);
        owned.ended.wait_until(lock, until, [&] {
            return std::all_of(owned.threads.begin(), owned.threads.end(),
                               [](const Owned& one) { return one.ended; });
        });
        joinEnded(owned);
        // What is still running stays in the list, left behind: joined if it ever returns.
        allEnded = owned.threads.empty();
        waiters.swap(owned.waiters);
    }
    for (auto& waitUpTo : waiters) {
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
        if (!waitUpTo(left)) {
            allEnded = false;
        }
    }
    return allEnded;
}

int runningOwnedThreads() {
    Registry& owned = registry();
    const std::lock_guard lock(owned.mutex);
    return static_cast<int>(std::count_if(owned.threads.begin(), owned.threads.end(),
                                          [](const Owned& one) { return !one.ended; }));
}

} // namespace zelk::thread
