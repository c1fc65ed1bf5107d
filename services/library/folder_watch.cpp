/*
 * Turns inotify events into one callback per batch, on a thread of its own. The constructor sets
 * up a watch on the parent folder, a stop pipe and, if possible, a watch on the sounds folder; any
 * failure of the first two leaves the thread unstarted. Run() then sleeps in poll() until an event
 * or the destructor's byte arrives, and ReadEvents() decides whether the batch matters.
 */
#include "services/library/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace services {

namespace {
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
constexpr std::uint32_t kParentEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
}  // namespace

FolderWatch::FolderWatch(std::filesystem::path folder, std::filesystem::path index,
                         std::function<void()> changed)
    : folder_(std::move(folder)), index_(std::move(index)), changed_(std::move(changed)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return;
    // The index is watched through its parent, by name: a watch on the file itself would stay with
    // the old inode once a rename replaces it.
    parentWatch_ = ::inotify_add_watch(inotify_, folder_.parent_path().c_str(), kParentEvents | IN_ONLYDIR);
    if (parentWatch_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
        ::close(inotify_);
        inotify_ = -1;
        return;
    }
    WatchFolder();
    thread_ = std::thread([this] { Run(); });
}

FolderWatch::~FolderWatch() {
    if (thread_.joinable()) {
        // poll() waits without a timeout, so this byte is what wakes the thread. The descriptors
        // are closed only after the join, when nothing uses them any more.
        const char bye = 0;
        [[maybe_unused]] const ssize_t n = ::write(stop_[1], &bye, 1);
        thread_.join();
    }
    for (int fd : {stop_[0], stop_[1], inotify_}) {
        if (fd >= 0) ::close(fd);
    }
}

void FolderWatch::WatchFolder() {
    // A folder that does not exist yet is watched once its parent reports it.
    folderWatch_ = ::inotify_add_watch(inotify_, folder_.c_str(), kFolderEvents | IN_ONLYDIR);
}

bool FolderWatch::ReadEvents() {
    alignas(inotify_event) char buffer[4096];
    bool concerns = false;
    for (;;) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n <= 0) return concerns;  // EAGAIN: all read
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a fixed header, then `len` bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // The kernel dropped events, so what they concerned is unknown: count it as a
                // change.
                concerns = true;
                continue;
            }
            if (event->wd == folderWatch_) {
                if (event->mask & IN_IGNORED) folderWatch_ = -1;  // the folder went away
                concerns = true;
                continue;
            }
            if (event->wd != parentWatch_ || event->len == 0) continue;
            const std::string name = event->name;
            if (name == folder_.filename().string()) {
                if (folderWatch_ < 0 && (event->mask & (IN_CREATE | IN_MOVED_TO))) WatchFolder();
                concerns = true;
            } else if (name == index_.filename().string()) {
                concerns = true;
            }
        }
    }
}

void FolderWatch::Run() {
    for (;;) {
        pollfd fds[2] = {{stop_[0], POLLIN, 0}, {inotify_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents != 0) return;
        if ((fds[1].revents & POLLIN) && ReadEvents()) changed_();
    }
}

}  // namespace services
