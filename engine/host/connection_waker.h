#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace engine {

// Wakes the window loop when a connection the loop does not read itself (a second X display
// connection, the session bus) has something to read. Those arrivals never enter SDL's queue,
// so a loop resting between frames would hear of them only when it next woke. This thread
// waits on the connection's descriptor and pushes an SDL event the moment anything arrives,
// which ends the loop's wait at once; the frame then reads the connection itself. The thread
// only polls the descriptor (it never reads it), and pushes once until the frame has read
// what came (Read()), so it cannot flood the queue.
class ConnectionWaker {
  public:
    explicit ConnectionWaker(int fd);
    ~ConnectionWaker();
    ConnectionWaker(const ConnectionWaker&) = delete;
    ConnectionWaker& operator=(const ConnectionWaker&) = delete;

    // The frame has read the connection: the next arrival wakes the loop again.
    void Read() { pushed_ = false; }

  private:
    void Run();

    int fd_;
    int stop_[2] = {-1, -1};
    std::uint32_t eventType_ = static_cast<std::uint32_t>(-1);
    std::atomic<bool> pushed_{false};
    std::thread thread_;
};

}  // namespace engine
