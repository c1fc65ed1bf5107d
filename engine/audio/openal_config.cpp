/*
 * Writes a temporary alsoft.conf and puts its folder at the front of XDG_CONFIG_DIRS, then undoes
 * both. One static state links the two calls, and once finished it stays finished: a later prepare
 * does nothing, even if finish ran without a prepare before it. The environment is process-wide,
 * so both calls change what other code reads from it.
 */
#include "engine/audio/openal_config.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

struct Prepared {
    std::filesystem::path folder;
    // Empty optional means the variable was unset, so it is unset again at the end; a variable set
    // to an empty string is restored as empty.
    std::optional<std::string> oldConfigDirs;
    bool done = false;
};

Prepared& State() {
    static Prepared state;
    return state;
}

}  // namespace

const char* LowLatencyConfigText() {
    return "# Written by the app for this run only: short mixing periods for a quick response.\n"
           "# A user's own ~/.alsoftrc or ~/.config/alsoft.conf is read after this and wins.\n"
           "[general]\n"
           "period_size = 256\n"
           "periods = 2\n";
}

void PrepareLowLatencyConfig() {
    Prepared& state = State();
    if (state.done || !state.folder.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "honkaroo-openal-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        state.done = true;  // OpenAL's defaults then; nothing else changes
        return;
    }
    state.folder = pattern;
    std::ofstream(state.folder / "alsoft.conf") << LowLatencyConfigText();
    const char* old = getenv("XDG_CONFIG_DIRS");
    if (old != nullptr) state.oldConfigDirs = old;
    // Unset means /etc/xdg to OpenAL, as the XDG rules say; keep that after ours.
    const std::string dirs = state.folder.string() + ":" + (old != nullptr && *old ? old : "/etc/xdg");
    setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
}

void FinishLowLatencyConfig() {
    Prepared& state = State();
    if (state.done) return;
    state.done = true;
    if (state.folder.empty()) return;
    if (state.oldConfigDirs) {
        setenv("XDG_CONFIG_DIRS", state.oldConfigDirs->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_DIRS");
    }
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing; the folder is then simply left
    // behind.
    std::filesystem::remove_all(state.folder, ignored);
}

}  // namespace engine
