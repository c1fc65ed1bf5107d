/*
 * Collects work from any thread under one mutex and runs it in posting order, outside the lock,
 * when the owner drains. Tokens from Expect are counted separately, under their own mutex, so
 * waiting for workers does not block posting.
 */
#include "engine/core/main_thread_queue.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    Add({std::move(work), false});
}

void MainThreadQueue::PostBackground(std::function<void()> work) {
    Add({std::move(work), true});
}

void MainThreadQueue::Add(Work work) {
    // Calling the waker after unlocking lets it use the queue without deadlock, and the shared
    // pointer keeps it alive if SetWaker replaces it meanwhile.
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
    std::vector<Work> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step, so work that posts more work lands in the next
        // batch.
        batch.swap(pending_);
    }
    Run(batch);
}

void MainThreadQueue::DrainBackground() {
    std::vector<Work> batch;
    {
        std::lock_guard lock(mutex_);
        // Stopping at the first frame work keeps the posting order: of background, background,
        // frame, background, only the first two run.
        const auto end =
            std::find_if(pending_.begin(), pending_.end(), [](const Work& w) { return !w.background; });
        batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
        pending_.erase(pending_.begin(), end);
    }
    Run(batch);
}

void MainThreadQueue::Run(std::vector<Work>& batch) {
    for (auto& work : batch) {
        // Caught per item, so one failure does not drop the rest of the batch.
        try {
            work.run();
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
    // A shared_ptr made from null with a deleter still runs it when the last copy goes. The token
    // therefore compares equal to null yet counts; the captured pointer keeps the counter alive
    // beyond the queue.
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

bool MainThreadQueue::hasFrameWork() const {
    std::lock_guard lock(mutex_);
    return std::any_of(pending_.begin(), pending_.end(), [](const Work& w) { return !w.background; });
}

bool MainThreadQueue::hasBackgroundWork() const {
    std::lock_guard lock(mutex_);
    return std::any_of(pending_.begin(), pending_.end(), [](const Work& w) { return w.background; });
}

}  // namespace engine
