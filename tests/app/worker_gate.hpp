// Holding a worker where it reads a sound, so that a test can act while work is under way.
#pragma once

#include "audio/sound_loader.hpp"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace zelktest {

/// Holds the worker at its first sound until the test opens it. It opens by itself after 20 s,
/// so that an export run on the window's thread fails the checks instead of hanging the test.
class Gate {
  public:
    void open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool reached() const { return reached_; }
    bool reachedOffTheWindowThread() const { return offWindowThread_; }

    zelk::SoundLoader loader() {
        return [this](const std::string& path) {
            // Where it was reached is known before it says it was reached: a test that sees
            // reached() reads the thread at once.
            if (!claimed_.exchange(true)) {
                offWindowThread_ = QThread::currentThread() != qApp->thread();
                reached_ = true;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
            lock.unlock();
            return zelk::loadWorkingSound(path);
        };
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::atomic<bool> claimed_{false};
    std::atomic<bool> reached_{false};
    std::atomic<bool> offWindowThread_{false};
};

} // namespace zelktest
