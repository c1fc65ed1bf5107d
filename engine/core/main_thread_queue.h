#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
class MainThreadQueue {
  public:
    void Post(std::function<void()> work);
    // Work that changes nothing drawn by itself, or asks for a frame when it does
    // (FrameRequest): a still window runs it on a wake without a frame (Runtime::Wake). A frame
    // runs it in its turn with the rest.
    void PostBackground(std::function<void()> work);
    // Called (on the posting thread) after each Post from a thread other than the one that
    // made the queue, so a loop sleeping until the next thing due wakes for the work; a window
    // sets it, the simulated clock needs none. The main thread's own posts are seen through
    // empty() when the loop decides how long to sleep.
    void SetWaker(std::function<void()> waker);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    void Drain();
    // Runs the background work at the head of the queue, up to the first work that needs a
    // frame (which keeps its turn); work posted while draining waits for the next drain.
    void DrainBackground();
    bool empty() const;
    // Whether work is waiting that needs a frame, or only background work.
    bool hasFrameWork() const;
    bool hasBackgroundWork() const;

    // A worker that will post its result later holds the returned token until it has posted
    // (or given up). On the simulated clock the runtime waits for outstanding tokens before it
    // drains, so work done off the main thread arrives on the same frame however loaded the
    // machine is; on the real clock nobody waits.
    std::shared_ptr<void> Expect();
    // Waits until no token is outstanding, at most `limit` of real time; false when it gave up.
    bool WaitForExpected(std::chrono::milliseconds limit) const;

  private:
    struct Work {
        std::function<void()> run;
        bool background = false;
    };
    void Add(Work work);
    static void Run(std::vector<Work>& batch);

    struct Expected {
        std::mutex mutex;
        std::condition_variable settled;
        int outstanding = 0;
    };
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::vector<Work> pending_;
    std::shared_ptr<const std::function<void()>> waker_;
    // Shared with the tokens, which may outlive the queue on a worker thread.
    std::shared_ptr<Expected> expected_ = std::make_shared<Expected>();
};

}  // namespace engine
