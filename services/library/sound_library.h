#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_file_info.h"
#include "services/library/library_index.h"

namespace services {

// What became of one file offered to the library.
struct ImportOutcome {
    enum class Kind { Added, Duplicate, Refused };
    Kind kind = Kind::Refused;
    std::filesystem::path source;
    std::string reason;  // why it was refused
    LibrarySound sound;  // the sound added, or the one already there with the same content
};

// A file to offer, or a folder that could not be read (the refusal says why).
struct OfferedFile {
    std::filesystem::path file;
    std::optional<ImportOutcome> refusal;
};

// The files of `paths` in order: files as they are, folders searched all the way down (hidden
// names skipped) in name order.
std::vector<OfferedFile> ExpandPaths(const std::vector<std::filesystem::path>& paths);

// The checks every offered sound passes, plugged in by whoever owns the library: limits looked at
// before a file is decoded, and the loudness measured on the decoded clip.
struct ImportChecks {
    // Throws engine::AudioError whose message is the reason when a file is beyond what the app
    // takes (too long, too large). Unset: no limits.
    std::function<void(const std::filesystem::path& file, const engine::AudioFileInfo& info)> limits;
    // The gain in dB that brings a decoded clip to the pack's loudness. Unset, or nothing
    // returned: the sound plays as it is.
    std::function<std::optional<double>(engine::AudioClip& clip)> gainDb;
};

// The user's own sounds: copies in the data folder's sounds/ and their index, library.json,
// beside prefs.json. Every way of adding a sound goes through AddFile: a file given on the
// command line or dropped on the window is copied in atomically (the original is only read),
// and a file someone put into sounds/ by hand is taken where it is.
class SoundLibrary {
  public:
    explicit SoundLibrary(const std::filesystem::path& dataFolder, ImportChecks checks = {});

    const std::vector<LibrarySound>& sounds();
    const LibrarySound* Find(const std::string& id);
    // Where a sound's file is.
    std::filesystem::path FileOf(const LibrarySound& sound) const;
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& indexFile() const { return index_.file(); }

    // Files and folders (searched all the way down, in name order) offered at once.
    std::vector<ImportOutcome> Add(const std::vector<std::filesystem::path>& paths);
    ImportOutcome AddFile(const std::filesystem::path& file);

    // The files in sounds/ that are neither sounds of the library nor known to be refused or
    // duplicates, each taken in place as AddFile takes a file.
    std::vector<ImportOutcome> ScanFolder();
    // Whether sounds/ or library.json changed since the last look (a stat of each); another
    // process (`honkaroo add`) may have added sounds. Reloads the index when it changed.
    bool Refresh();

    // Gives the sound a new title, made unique among the library's titles; the title given,
    // or nothing when no sound has `id` or the title is blank.
    std::optional<std::string> Rename(const std::string& id, const std::string& title);
    // Takes the sound out of the library; its file waits in sounds/.removed until Restore or
    // the next EmptyRemoved.
    std::optional<LibrarySound> Remove(const std::string& id);
    bool Restore(const LibrarySound& sound);
    // Deletes the files of sounds removed before (run once at start-up).
    void EmptyRemoved();

    // "Title", or "Title (2)", "Title (3)", ... whichever no other sound has.
    std::string UniqueTitle(const std::string& wanted, const std::string& exceptId = {});
    // The title a file gives itself: its title tag, else its name without the extension, with
    // underscores as spaces and trimmed.
    static std::string TitleOf(const std::filesystem::path& file, const std::string& tag);

  private:
    ImportOutcome Import(const std::filesystem::path& source, const std::optional<std::string>& inPlace);
    std::string FreeFileName(const std::filesystem::path& source) const;
    std::string FreeName(const std::filesystem::path& wanted) const;
    void Save();
    void ReloadIfChanged();
    // The lock file taken by every change of the index, its folder made when missing.
    std::filesystem::path LockFile() const;
    std::filesystem::path removedFolder() const { return folder_ / ".removed"; }

    std::filesystem::path folder_;
    LibraryIndex index_;
    std::filesystem::path lockFile_;
    ImportChecks checks_;
    std::optional<std::filesystem::file_time_type> folderSeen_;
    std::optional<std::filesystem::file_time_type> indexSeen_;
};

// 64-bit FNV-1a of the bytes as 16 hex digits.
std::string ContentHash(std::string_view bytes);

}  // namespace services
