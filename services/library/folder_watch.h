#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace services {

// Tells when the user's sounds may have changed from outside: anything added to, removed from
// or renamed in `folder`, the folder itself coming or going, or the file `index` (beside it)
// written or replaced. The kernel's inotify reports it to a small thread, which calls
// `changed` there (once per batch of events); the caller hands it on to the main thread. Both
// paths must sit in the same parent folder. Watches nothing, and says so through active(),
// where inotify is not available.
class FolderWatch {
  public:
    FolderWatch(std::filesystem::path folder, std::filesystem::path index, std::function<void()> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool active() const { return thread_.joinable(); }

  private:
    void Run();
    void WatchFolder();
    // Reads what the kernel has queued; true when any of it concerns the sounds.
    bool ReadEvents();

    std::filesystem::path folder_;
    std::filesystem::path index_;
    std::function<void()> changed_;
    int inotify_ = -1;
    int parentWatch_ = -1;
    int folderWatch_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace services
