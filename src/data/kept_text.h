#pragma once

#include <filesystem>
#include <string_view>

// Keeps `text` that could not be loaded in a new file beside `file`, named
// "<file name>.<label>.unreadable-YYYYMMDD-HHMMSS" (local time; -2, -3, ... when taken), so a
// person can find it and nothing later overwrites it. Returns the new file's path; throws
// engine::IoError when it cannot be written.
std::filesystem::path KeepTextAside(const std::filesystem::path& file, std::string_view label,
                                    std::string_view text);
