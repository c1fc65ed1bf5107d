#pragma once

#include <functional>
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

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
