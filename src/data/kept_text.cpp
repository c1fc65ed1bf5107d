#include "data/kept_text.h"

#include <string>

#include "engine/host/atomic_file.h"

std::filesystem::path KeepTextAside(const std::filesystem::path& file, std::string_view label,
                                    std::string_view text) {
    // Written under a fixed name first, then moved to its final, unused name by the same rule
    // that keeps an unreadable preference file aside (which never replaces an existing file).
    const auto staged = file.parent_path() / (file.filename().string() + "." + std::string(label));
    engine::WriteFileAtomically(staged, text);
    return engine::KeepAside(staged, "unreadable");
}
