#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Looks up an environment variable; nullopt when unset. Injected so tests need not touch the
// process environment.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// The process environment, through getenv.
std::optional<std::string> GetEnvironmentVariable(const char* name);

// Where the app keeps its files, first match wins: the --data-dir flag, $HONKAROO_DATA_DIR,
// $XDG_DATA_HOME/honkaroo, $HOME/.local/share/honkaroo. Empty values count as unset, and so does
// a relative XDG_DATA_HOME (the XDG rules say to ignore it). Throws IoError when none is set.
std::filesystem::path ResolveDataFolder(const std::optional<std::string>& flag,
                                        const EnvLookup& env = GetEnvironmentVariable);

// Where the app keeps files it can make again (pictures kept at their drawn size): inside the
// data folder when that was chosen by --data-dir or $HONKAROO_DATA_DIR (a test or a second
// profile keeps its own), else $XDG_CACHE_HOME/honkaroo, else $HOME/.cache/honkaroo, else the
// data folder's "cache" folder. Same rules for empty and relative values as above.
std::filesystem::path ResolveCacheFolder(const std::optional<std::string>& flag,
                                         const std::filesystem::path& dataFolder,
                                         const EnvLookup& env = GetEnvironmentVariable);

// Creates the folder and its parents when missing; throws IoError naming it when that fails or
// something other than a folder is in the way.
void EnsureFolder(const std::filesystem::path& folder);

}  // namespace engine
