/*
 * A thread polls one descriptor and pushes an SDL event when it has something to read; a pipe
 * tells the thread to stop, and is closed only after the join.
 */
#include "engine/host/fd_waker.h"

#include <SDL2/SDL.h>
#include <poll.h>
#include <unistd.h>

namespace engine {

FdWaker::FdWaker(int fd) : fd_(fd), eventType_(SDL_RegisterEvents(1)) {
    // On failure no thread starts and the object does nothing.
    if (fd_ < 0 || eventType_ == static_cast<Uint32>(-1) || ::pipe(stop_) != 0) return;
    thread_ = std::thread([this] { Run(); });
}

FdWaker::~FdWaker() {
    if (thread_.joinable()) {
        const char bye = 0;
        [[maybe_unused]] const ssize_t n = ::write(stop_[1], &bye, 1);
        thread_.join();
    }
    for (int fd : stop_) {
        if (fd >= 0) ::close(fd);
    }
}

void FdWaker::Run() {
    for (;;) {
        pollfd fds[2] = {{stop_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
        // While a wake-up is pushed and not yet read, only the stop pipe is watched.
        const bool pushed = pushed_;
        const int watched = pushed ? 1 : 2;
        // Clearing `pushed_` does not interrupt poll, so the flag is looked at again every 50 ms.
        if (::poll(fds, watched, pushed ? 50 : -1) < 0) continue;
        if (fds[0].revents != 0) return;
        if (watched == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // Set before the push, so a reader clearing it right after the event is not
            // overwritten.
            pushed_ = true;
            SDL_Event wake{};
            wake.type = eventType_;
            SDL_PushEvent(&wake);
        }
    }
}

}  // namespace engine
