#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One running copy per data folder. The copy that starts first holds an advisory lock (flock) on
// `<app>.lock` in the data folder, which the kernel releases however the process ends. A windowed
// holder also listens on the local socket `<app>.socket` beside it, so that a second windowed
// start can hand over to it (the running copy raises its window) instead of running twice.
class InstanceLock {
  public:
    // The lock, or null when another process holds it. Throws IoError naming the lock file when
    // it cannot be created or locked for another reason.
    static std::unique_ptr<InstanceLock> TryTake(const std::filesystem::path& folder, const std::string& app);
    // No lock at all, for a data folder where no lock file can be made (read-only): nothing
    // is written there either, so a second copy cannot lose anything.
    static std::unique_ptr<InstanceLock> Unlocked(const std::filesystem::path& folder,
                                                  const std::string& app);
    // The process id the holder wrote into the lock file (for messages); 0 when unknown.
    static long HolderPid(const std::filesystem::path& folder, const std::string& app);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Starts taking hand-overs on the socket (a stale socket of a dead holder is replaced).
    // Throws IoError naming the socket when it cannot listen.
    void Listen();
    // Answers the second copies that asked since the last call; true when any asked to be
    // raised. Never blocks for long: a frame of the window loop calls it.
    bool TakeRaiseRequests();
    // The listening socket (readable while a copy waits to hand over), or -1 before Listen().
    int listenFd() const { return listenFd_; }

  private:
    InstanceLock(std::filesystem::path folder, std::string app, int lockFd, int folderFd);

    std::filesystem::path folder_;
    std::string app_;
    int lockFd_;
    int folderFd_;  // for socket addresses longer than a socket path may be
    int listenFd_ = -1;
};

// A second windowed start: asks the copy running on `folder` to raise its window. True when it
// answered within `timeoutMs`; false when nothing listens (the holder runs headless or is
// starting up).
bool AskRunningCopyToRaise(const std::filesystem::path& folder, const std::string& app, int timeoutMs);

}  // namespace engine
