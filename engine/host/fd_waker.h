#pragma once

#include <atomic>
#include <thread>

namespace engine {

// Wakes a window loop waiting on SDL's events when a file descriptor the loop reads between
// frames becomes readable (another X connection, a socket, a pipe a signal handler writes).
// A small thread polls the descriptor and pushes one SDL event, which ends the loop's wait;
// it pushes again only once the loop has read what came (Read()), so it cannot flood the
// queue. The thread never reads the descriptor itself.
class FdWaker {
  public:
    explicit FdWaker(int fd);
    ~FdWaker();
    FdWaker(const FdWaker&) = delete;
    FdWaker& operator=(const FdWaker&) = delete;

    // The loop has read the descriptor: the next arrival wakes it again.
    void Read() { pushed_ = false; }

  private:
    void Run();

    int fd_;
    int stop_[2] = {-1, -1};
    unsigned eventType_;
    std::atomic<bool> pushed_{false};
    std::thread thread_;
};

}  // namespace engine
