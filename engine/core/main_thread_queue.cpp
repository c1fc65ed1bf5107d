#include "engine/core/main_thread_queue.h"

#include "engine/core/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::shared_ptr<const std::function<void()>> waker;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        if (std::this_thread::get_id() != owner_) waker = waker_;
    }
    if (waker && *waker) (*waker)();
}

void MainThreadQueue::SetWaker(std::function<void()> waker) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(waker));
    std::lock_guard lock(mutex_);
    waker_ = std::move(shared);
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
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
