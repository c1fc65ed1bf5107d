#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
class MainThreadQueue {
  public:
    void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    void Drain();
    bool empty() const;

    // A worker that will post its result later holds the returned token until it has posted
    // (or given up). On the simulated clock the runtime waits for outstanding tokens before it
    // drains, so work done off the main thread arrives on the same frame however loaded the
    // machine is; on the real clock nobody waits.
    std::shared_ptr<void> Expect();
    // Waits until no token is outstanding, at most `limit` of real time; false when it gave up.
    bool WaitForExpected(std::chrono::milliseconds limit) const;

  private:
    struct Expected {
        std::mutex mutex;
        std::condition_variable settled;
        int outstanding = 0;
    };
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    // Shared with the tokens, which may outlive the queue on a worker thread.
    std::shared_ptr<Expected> expected_ = std::make_shared<Expected>();
};

}  // namespace engine
