// Threads the process owns, and how long its end waits for them. Every thread this program
// starts outside a thread pool is started here: it is joined once its work has returned, and
// the process's end waits for it (and for any other work handed over below), a bounded time
// in all. Some work cannot be stopped from outside: a check of a file on a mount that no longer
// answers sits in the kernel, a MIDI library's call can wait for a server that has died. Such
// a thread can be neither joined nor killed, so after the limit it is left behind on purpose:
// its thread object goes into a holder that is never destroyed (destroying a joinable thread
// would end the process with std::terminate), and the process ends normally around it. That
// way a hung folder or mount never keeps the process alive, and no thread is ever detached:
// every one stays reachable, is joined when it ends, and is waited for at the end.
#pragma once

#include <chrono>
#include <functional>

namespace zelk::thread {

/// How long the process's end waits for work still running, all of it together: far more than
/// finishing any working job takes, short enough that a user never sees a closed window's
/// process linger.
inline constexpr std::chrono::milliseconds kExitWaitLimit{5000};

/// Runs `work` on a thread of its own, owned as described above.
void startOwnedThread(std::function<void()> work);

/// Other work the process's end waits for (a pool's workers, say): `waitUpTo` waits at most the
/// time it is given and says whether the work has ended. Whatever it holds must outlive the
/// wait; what has not ended by then is left behind with it.
void waitAtExit(std::function<bool(std::chrono::milliseconds)> waitUpTo);

/// Waits, `limit` in all, for every owned thread and every work handed over, joining what has
/// ended and leaving behind what has not; true when everything ended. The process's end calls
/// it with kExitWaitLimit; tests call it themselves.
bool waitForOwnedWork(std::chrono::milliseconds limit);

/// Owned threads whose work has not yet returned.
int runningOwnedThreads();

} // namespace zelk::thread
