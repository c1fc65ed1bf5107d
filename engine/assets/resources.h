#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/folder_listing.h"

namespace engine {

// A resource path that is absolute or climbs out of the assets folder.
class ResourcePathError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A resource file that exists but cannot be read (bad JSON, unknown type, broken image).
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Normalises a resource path: either separator is accepted and becomes "/"; an absolute
// path or a ".." segment is refused with ResourcePathError naming the path.
std::string NormalizeResourcePath(std::string_view path);

// Loads assets by resource path from the assets folder and caches them.
class Resources {
  public:
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& path)>;

    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Loaders by file extension (".png", ".wav"...); JSON assets are built in.
    void AddLoader(const std::string& extension, Loader loader);

    // The asset at `path`, or null when there is none (or it is of another type). A file that
    // cannot be read (or is not a regular file) throws AssetError or AudioError naming it; the
    // failure is remembered, so later loads throw the same without reading the file again.
    std::shared_ptr<Asset> LoadAsset(std::string_view path);
    // True the first time it is asked about `path`: lets whoever goes on without an unreadable
    // asset warn once per file, however many entries name it.
    bool FirstReportOf(const std::string& path);
    // True the first time `line` is asked about: a slip in a template placed many times is
    // warned about once.
    bool FirstWarningOf(const std::string& line) { return warned_.insert(line).second; }
    template <class T>
    std::shared_ptr<T> LoadTyped(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }
    // The file an asset would load from, if one exists.
    std::optional<std::filesystem::path> FindFile(std::string_view path) const;
    // What `file`, a path under the assets folder, is: answered from the folder's listing.
    EntryKind KindOf(const std::filesystem::path& file) const { return listing_.Find(file); }

    // Static-style access through the current runtime: Resources::Load<TopicData>("Topics/Meme").
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);

  private:
    std::shared_ptr<Asset> LoadJsonAsset(const std::filesystem::path& file, const std::string& path);

    std::filesystem::path root_;
    mutable FolderListing listing_;
    std::map<std::string, Loader> loaders_;
    std::map<std::string, std::shared_ptr<Asset>> cache_;
    std::map<std::string, std::string> failures_;  // resource path -> why it cannot be read
    std::set<std::string> reported_;
    std::set<std::string> warned_;
};

Resources& CurrentResources();

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    return CurrentResources().LoadTyped<T>(path);
}

// Reads a JSON file, turning parse errors into AssetError naming the file (and the line and
// column of a syntax error). Text nested deeper than 256 levels is refused the same way.
Json ReadJsonFile(const std::filesystem::path& file);
Json ParseJsonText(const std::string& text, const std::string& where);

}  // namespace engine
