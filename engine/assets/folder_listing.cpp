/*
 * Answers what a name in a folder is from a map filled by one directory read. Find gets the
 * folder's names from Listed, which reads the directory when Key's spelling of it is not yet in
 * folders_. The kind comes from the directory entry itself, and a stat is made just for links and
 * entries of unknown type.
 */
#include "engine/assets/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace engine {

namespace {

// A symbolic link or a file system that gives no type in its listing: the kind of what the
// name leads to.
EntryKind KindByStat(const std::filesystem::path& file) {
    struct stat info {};
    // A link whose target is gone fails here, so Find answers None for it as for a name that is
    // not there.
    if (::stat(file.c_str(), &info) != 0) return EntryKind::None;
    return S_ISREG(info.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

}  // namespace

EntryKind FolderListing::Find(const std::filesystem::path& folder, const std::string& name) {
    const Names& names = Listed(folder);
    auto it = names.find(name);
    return it == names.end() ? EntryKind::None : it->second;
}

std::string FolderListing::Key(const std::filesystem::path& folder) {
    std::string key = folder.lexically_normal().string();
    // The size test keeps the root folder "/" from becoming an empty key.
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

const FolderListing::Names& FolderListing::Listed(const std::filesystem::path& folder) {
    const std::string key = Key(folder);
    if (auto it = folders_.find(key); it != folders_.end()) return it->second;
    // The entry is made before opendir, so a folder that cannot be opened is remembered as empty
    // and not tried again until Forget.
    Names& names = folders_[key];
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(key.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        switch (entry->d_type) {
            case DT_REG:
                names.emplace(name, EntryKind::RegularFile);
                break;
            case DT_LNK:
            case DT_UNKNOWN:
                names.emplace(name, KindByStat(folder / name));
                break;
            default:
                names.emplace(name, EntryKind::Other);
        }
    }
    return names;
}

}  // namespace engine
