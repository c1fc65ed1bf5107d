#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An append-only file of JSON lines (analytics, attribution) that never keeps a partial line:
// each record goes out in one write, and a failed or short write (a full disk) is cut back to
// where the line began. A torn last line left by an earlier run (a crash, a power cut) is cut
// off before the next record, so a record is never glued onto it. When the file would grow past
// `rotateAtBytes` it becomes `<name>.1` (replacing the previous one) and a new file starts, so
// the newest records are always kept. A link is written through, like WriteFileAtomically.
class JsonLinesLog {
  public:
    static constexpr std::uint64_t kDefaultRotateAtBytes = 8 * 1024 * 1024;

    explicit JsonLinesLog(std::filesystem::path file, std::uint64_t rotateAtBytes = kDefaultRotateAtBytes);

    // Appends `line` (one JSON text without its newline). Returns an empty string, or why the
    // record was not written (naming the file); the file then ends as it did before.
    std::string Append(std::string_view line);

    const std::filesystem::path& file() const { return file_; }
    // Where the records before the last rotation are.
    std::filesystem::path previousFile() const;

  private:
    std::filesystem::path file_;
    std::uint64_t rotateAtBytes_;
    std::mutex mutex_;
};

// The whole lines of a JSON-lines file, without their newlines; a torn last line (no newline
// after it) is left out. Nothing when the file does not exist. Throws IoError like ReadFile.
std::vector<std::string> ReadWholeLines(const std::filesystem::path& file);

}  // namespace engine
