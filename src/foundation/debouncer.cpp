/*
 * Delays an action until requests stop arriving. Debouce cancels the earlier tokens, records a new
 * one and starts a timer, whose end posts a continuation to the main thread queue. That
 * continuation holds the token list only weakly, so it does nothing once the debouncer is gone.
 */
#include "foundation/debouncer.h"

#include "engine/core/runtime.h"

namespace Torvane::Base::DesignPattern {

void CancelSource::Cancel() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex although it is atomic: otherwise the change could fall between a
        // waiter's test and its sleep, and the notification would be lost.
        cancelled_ = true;
    }
    cv_.notify_all();
}

bool CancelSource::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wakeups and returns at once when the cancel came before the
    // wait.
    return cv_.wait_for(lock, timeout, [this] { return cancelled_.load(); });
}

Debouncer::Debouncer(int millisecondsToWait, StartTimer startTimer)
    : MillisecondsToWait(millisecondsToWait), startTimer_(std::move(startTimer)) {
    if (!startTimer_) {
        startTimer_ = [this](std::chrono::milliseconds wait, std::shared_ptr<CancelSource> token,
                             std::function<void()> done) {
            JoinFinishedTimers();
            auto finished = std::make_shared<std::atomic<bool>>(false);
            std::thread thread([wait, token, finished, done = std::move(done)] {
                token->WaitFor(wait);
                // Called after a cancel too; the posted continuation decides whether the action
                // runs.
                done();
                *finished = true;
            });
            threads_.push_back({std::move(thread), std::move(finished)});
        };
    }
}

Debouncer::~Debouncer() {
    CancelAllStepperTokens();
    // The cancel above wakes the waiting threads, so these joins do not last the full delay.
    // Destroying a thread that is still joinable would terminate the program.
    for (auto& t : threads_) t.thread.join();
}

void Debouncer::JoinFinishedTimers() {
    std::erase_if(threads_, [](TimerThread& t) {
        if (!*t.finished) return false;
        t.thread.join();
        return true;
    });
}

void Debouncer::CancelAllStepperTokens() {
    for (auto& token : shared_->StepperCancelTokens) {
        if (!token->IsCancellationRequested()) token->Cancel();
    }
}

void Debouncer::Debouce(std::function<void()> func) {
    // With a wait of 300 ms and requests at 0 and 100, the first is cancelled at 100 and the
    // second acts at about 400.
    CancelAllStepperTokens();
    auto newTokenSrc = std::make_shared<CancelSource>();
    {
        std::lock_guard lock(shared_->_lockThis);
        shared_->StepperCancelTokens.push_back(newTokenSrc);
    }
    // The continuation goes back to the main thread that made the request.
    engine::MainThreadQueue* queue = &engine::Runtime::Current().mainThread();
    std::weak_ptr<Shared> weakShared = shared_;
    startTimer_(std::chrono::milliseconds(MillisecondsToWait), newTokenSrc,
                [queue, weakShared, newTokenSrc, func = std::move(func)] {
                    queue->Post([weakShared, newTokenSrc, func] {
                        auto shared = weakShared.lock();
                        // Tested here, not when the timer ends, because a newer request may cancel
                        // the token while this continuation is still queued.
                        if (!shared || newTokenSrc->IsCancellationRequested()) return;
                        for (auto& token : shared->StepperCancelTokens) {
                            if (!token->IsCancellationRequested()) token->Cancel();
                        }
                        shared->StepperCancelTokens.clear();
                        std::lock_guard lock(shared->_lockThis);
                        func();
                    });
                });
}

}  // namespace Torvane::Base::DesignPattern
