/*
 * Picks folder paths from a flag and environment lookups, returning at the first usable source.
 * The two Resolve functions only build paths, and EnsureFolder is what touches the disk. The cache
 * choice takes the data folder as input, so that one is resolved first.
 */
#include "engine/host/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/host/atomic_file.h"

namespace engine {

namespace {

std::optional<std::string> NonEmpty(std::optional<std::string> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> GetEnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied, because a later change to the environment can invalidate getenv's pointer.
    return std::string(value);
}

std::filesystem::path ResolveDataFolder(const std::optional<std::string>& flag, const EnvLookup& env) {
    if (auto dir = NonEmpty(flag)) return *dir;
    if (auto dir = NonEmpty(env("HONKAROO_DATA_DIR"))) return *dir;
    // A relative value such as `data` falls through to HOME rather than failing.
    if (auto xdg = NonEmpty(env("XDG_DATA_HOME")); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "honkaroo";
    }
    if (auto home = NonEmpty(env("HOME")))
        return std::filesystem::path(*home) / ".local" / "share" / "honkaroo";
    throw IoError(
        "cannot choose a data folder: pass --data-dir DIR or set HONKAROO_DATA_DIR, XDG_DATA_HOME or HOME");
}

std::filesystem::path ResolveCacheFolder(const std::optional<std::string>& flag,
                                         const std::filesystem::path& dataFolder, const EnvLookup& env) {
    // Tests the same two sources as ResolveDataFolder, so an explicit choice keeps data and cache
    // together.
    if (NonEmpty(flag) || NonEmpty(env("HONKAROO_DATA_DIR"))) return dataFolder / "cache";
    if (auto xdg = NonEmpty(env("XDG_CACHE_HOME")); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "honkaroo";
    }
    if (auto home = NonEmpty(env("HOME"))) return std::filesystem::path(*home) / ".cache" / "honkaroo";
    // Reached without HOME: XDG_DATA_HOME=/x alone gives /x/honkaroo/cache.
    return dataFolder / "cache";
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw IoError("cannot create data folder " + folder.string() + ": " + error.message());
    // The error_code overload returns false instead of throwing, so a failed check also ends in
    // IoError.
    if (!std::filesystem::is_directory(folder, error)) {
        throw IoError("cannot use data folder " + folder.string() + ": it is not a folder");
    }
}

}  // namespace engine
