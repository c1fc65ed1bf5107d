#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A file or folder operation failed; the message names the path and the system's reason.
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    IoError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    // The system's error number (ENOSPC, EROFS, EACCES, ...), or 0 when none is known.
    int code() const { return code_; }

  private:
    int code_ = 0;
};

// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
// content: writes a temporary file in the same folder, syncs it, renames it over `file`, then
// syncs the folder so the rename itself is durable. Throws IoError (and leaves no temporary
// file behind) on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole file, or nullopt when it does not exist. Throws IoError when it exists but cannot be
// read (permissions, a folder in its place, ...).
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Moves `file` aside in its folder as `<name>.<reason>-YYYYMMDD-HHMMSS` (local time of `now`),
// adding -2, -3, ... when that name is taken, so a person can find it and nothing overwrites
// it. Returns the new path; throws IoError when it cannot be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason, std::time_t now);
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason);

}  // namespace engine
