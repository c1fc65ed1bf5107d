#pragma once

#include <filesystem>

namespace engine {

// An exclusive advisory lock (flock) on `file`, created when missing, for the life of the
// object: the way two processes on one data folder take turns at a read-modify-write of a
// file they share. Waits while another holder has it. Throws IoError naming the file when it
// cannot be opened (a read-only folder) or locked.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

}  // namespace engine
