/*
 * Hands work from other threads to the thread that calls Drain, and counts results still promised.
 * Post and Drain share the pending list under one mutex, while tokens and WaitForExpected share a
 * separate counter.
 */
#include "engine/core/main_thread_queue.h"

#include "engine/core/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the list and lets the work run unlocked, so a work item may itself call
        // Post.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            LogError(std::string("main-thread work failed: ") + e.what());
        }
    }
}

std::shared_ptr<void> MainThreadQueue::Expect() {
    std::shared_ptr<Expected> expected = expected_;
    {
        std::lock_guard lock(expected->mutex);
        ++expected->outstanding;
    }
    // The pointer is null but its deleter still runs, once, when the last copy of the token goes.
    return std::shared_ptr<void>(nullptr, [expected](void*) {
        {
            std::lock_guard lock(expected->mutex);
            --expected->outstanding;
        }
        expected->settled.notify_all();
    });
}

bool MainThreadQueue::WaitForExpected(std::chrono::milliseconds limit) const {
    std::unique_lock lock(expected_->mutex);
    return expected_->settled.wait_for(lock, limit, [this] { return expected_->outstanding == 0; });
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
