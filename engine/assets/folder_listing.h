#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

// What a name in a folder is, as start-up needs to know it: a regular file, or something else
// by that name (a folder, a FIFO), or nothing.
enum class EntryKind { None, RegularFile, Other };

// The names in each folder, read once with one directory listing rather than one stat per name
// tried. Resources asks for a file under several extensions and for a sprite's border file;
// most of those names do not exist, and each miss was a system call. A folder is listed the
// first time it is asked about and kept until Forget: the shipped assets do not change under a
// running app, and whoever finds nothing by a name can list the folder again to be sure. A
// folder that cannot be listed holds nothing.
class FolderListing {
  public:
    EntryKind Find(const std::filesystem::path& folder, const std::string& name);
    EntryKind Find(const std::filesystem::path& file) {
        return Find(file.parent_path(), file.filename().string());
    }
    // The next Find in `folder` lists it again.
    void Forget(const std::filesystem::path& folder) { folders_.erase(Key(folder)); }

  private:
    using Names = std::unordered_map<std::string, EntryKind>;
    // One spelling per folder: "a/./b/" and "a/b" are the same listing.
    static std::string Key(const std::filesystem::path& folder);
    const Names& Listed(const std::filesystem::path& folder);

    std::unordered_map<std::string, Names> folders_;
};

}  // namespace engine
