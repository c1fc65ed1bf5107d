#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

// One sound the user added. `file` is its name inside the library's sounds folder.
struct LibrarySound {
    std::string id;  // the content hash in hex: the same bytes are the same sound
    std::string title;
    std::string file;
    // Gain that brings the sound to the pack's loudness, in dB; absent while unmeasured.
    std::optional<double> gainDb;
    double seconds = 0;
};

// A file of the sounds folder that is not a sound of the library (a duplicate, or refused),
// remembered by size and time so that a later look at the folder skips it without reading it.
struct IgnoredFile {
    std::string file;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
};

// The library's index: one compact JSON file read once, on first use, and rewritten atomically
// after every change. Sounds are kept in the order they were added.
//   {"version": 1, "sounds": [[id, title, file, gainDb|null, seconds], ...],
//    "ignored": [[file, size, modified], ...]}
class LibraryIndex {
  public:
    explicit LibraryIndex(std::filesystem::path file);

    // The sounds; the first call reads the file. A file that cannot be read is kept aside with
    // a warning through `warn` and the library starts empty, so nothing stored is overwritten.
    const std::vector<LibrarySound>& sounds();
    const std::vector<IgnoredFile>& ignored();

    const LibrarySound* FindById(const std::string& id);
    const LibrarySound* FindByTitle(const std::string& title);

    void Add(LibrarySound sound);
    // Returns false when no sound has `id`.
    bool SetTitle(const std::string& id, const std::string& title);
    std::optional<LibrarySound> Remove(const std::string& id);
    void Ignore(IgnoredFile file);

    // Forgets what was read; the next use reads the file again.
    void Reload();
    // Writes the whole index; throws engine::IoError.
    void Save();

    const std::filesystem::path& file() const { return file_; }
    void SetWarn(std::function<void(const std::string&)> warn);

  private:
    void EnsureLoaded();
    void Parse(const std::string& text);

    std::filesystem::path file_;
    bool loaded_ = false;
    std::vector<LibrarySound> sounds_;
    std::vector<IgnoredFile> ignored_;
    std::function<void(const std::string&)> warn_;
};

}  // namespace services
