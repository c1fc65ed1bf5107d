#include "engine/host/quit_signals.h"

#include <signal.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<int> pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void RecordQuitSignal(int signal) {
    int none = 0;
    pending.compare_exchange_strong(none, signal);  // the first one decides the exit status
}

}  // namespace

void InstallQuitSignalHandlers() {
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

}  // namespace engine
