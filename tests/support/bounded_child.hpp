// Runs a piece of a test in a child process under a watchdog, so that code that would block
// for ever (on a named pipe, say) makes the test fail instead of hanging the test run.
#pragma once

#include <functional>
#include <string>

namespace zelktest {

struct ChildResult {
    bool finished = false; ///< the child returned normally; false when it hung or crashed
    std::string text;      ///< what `work` returned, or why the child did not finish
};

/// Calls `work` in a forked child, which is killed after `watchdogSeconds` (far beyond what
/// any working case takes: only a hang reaches it).
ChildResult runInChild(const std::function<std::string()>& work, unsigned watchdogSeconds = 30);

} // namespace zelktest
