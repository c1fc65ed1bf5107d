#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"

namespace Torvane::Base::DesignPattern {

// A cancellation source that any thread may cancel; a timer waiting on it ends early.
class CancelSource {
  public:
    void Cancel();
    bool IsCancellationRequested() const { return cancelled_.load(); }
    // Waits up to `timeout`; true when the wait ended because of a cancel.
    bool WaitFor(std::chrono::milliseconds timeout);

  private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
};

// Where the debouncer's timers run: by default one background thread per request. Tests
// give their own to control time. `done` must be called once the timer ends (elapsed or
// cancelled), from any thread.
using StartTimer = std::function<void(std::chrono::milliseconds wait, std::shared_ptr<CancelSource> token,
                                      std::function<void()> done)>;

// Collapses a burst of requests into one: each request cancels the ones still waiting, and
// an action runs on the main thread only when no newer request came within the wait.
class Debouncer {
  public:
    explicit Debouncer(int millisecondsToWait, StartTimer startTimer = nullptr);
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // Call on the main thread; the action is run there later, never inside this call.
    // Spelling kept on purpose: see src/NAMES.md.
    void Debouce(std::function<void()> func);

  private:
    struct Shared {
        std::vector<std::shared_ptr<CancelSource>> StepperCancelTokens;
        std::mutex _lockThis;
    };
    void CancelAllStepperTokens();

    int MillisecondsToWait;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    StartTimer startTimer_;
    struct TimerThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinishedTimers();
    std::vector<TimerThread> threads_;  // default timers; finished ones are joined as new ones start
};

}  // namespace Torvane::Base::DesignPattern
