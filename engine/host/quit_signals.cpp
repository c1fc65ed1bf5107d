#include "engine/host/quit_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<int> pending{0};
// Written by the handler (write() may be called from one), read by nobody: readable is the news.
int wakePipe[2] = {-1, -1};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void RecordQuitSignal(int signal) {
    int none = 0;
    pending.compare_exchange_strong(none, signal);  // the first one decides the exit status
    if (wakePipe[1] >= 0) {
        const int saved = errno;  // the code the signal interrupted may be about to read it
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
        errno = saved;
    }
}

}  // namespace

void InstallQuitSignalHandlers() {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a read or write under way finishes; the loop sees the signal at its next frame.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int PendingQuitSignal() {
    return pending.load();
}

int QuitSignalFd() {
    return wakePipe[0];
}

}  // namespace engine
