#pragma once

#include <cstddef>
#include <functional>

namespace zelk::cli {

/// Calls `task(i)` for every i below `count`, spread over the machine's cores, and returns when
/// every call has ended. An exception thrown by a call (std::bad_alloc as much as zelk::Error)
/// is carried back to this thread instead of ending the process: no further calls start, and
/// once every thread has stopped, the exception of the lowest index is rethrown here.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

} // namespace zelk::cli
