#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
// syncs the folder so the rename itself is durable. A symbolic link is written through: the
// file it leads to is replaced in its own folder and the link stays. Throws IoError (and
// leaves no temporary file behind) on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Where writes to `file` land: the file itself, or the end of its chain of symbolic links
// (which need not exist yet). Throws IoError for a loop of links.
std::filesystem::path WriteTarget(const std::filesystem::path& file);

// Removes the temporary files WriteFileAtomically left in `folder` when its writer was killed:
// only names of its own pattern (`.<name>.tmp-<pid>-<n>`) whose process is gone. Returns what
// it removed; a folder that cannot be listed removes nothing.
// With `forName`, only the temporaries of that file name.
std::vector<std::filesystem::path> RemoveDeadWritersTemporaries(const std::filesystem::path& folder,
                                                                std::string_view forName = {});

// The same for a data folder: the folder itself, its folders one level down, and beside the file
// each link in it leads to (where a write through the link puts its temporary file).
std::vector<std::filesystem::path> RemoveDeadWritersTemporariesUnder(const std::filesystem::path& folder);

// The most ReadFile reads unless told otherwise: far beyond any file the app writes.
inline constexpr std::size_t kMaxReadFileBytes = 16 * 1024 * 1024;

// The whole file, or nullopt when it does not exist. Only a regular file (or a link to one) is
// read: a FIFO, a device or a folder is refused without blocking, and so is a file larger than
// `maxBytes`. Throws IoError naming the file and why when it exists but cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                    std::size_t maxBytes = kMaxReadFileBytes);

// Moves `file` aside in its folder as `<name>.<reason>-YYYYMMDD-HHMMSS` (local time of `now`),
// adding -2, -3, ... when that name is taken, so a person can find it and nothing overwrites
// it. A link to a regular file stays: the file it leads to is moved aside in its own folder.
// Returns the new path; throws IoError when it cannot be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason, std::time_t now);
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason);

}  // namespace engine
