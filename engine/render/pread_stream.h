#pragma once

#include <filesystem>
#include <string>

struct SDL_RWops;

namespace engine {

// An SDL stream over a file that reads with pread and keeps the last 8 KiB it read: a seek
// only moves an offset, so a reader that seeks before every small read (FreeType reading a
// font face) makes a system call only when it leaves that piece, and nothing more of the file
// is kept in memory.
// Null, with `error` saying why, when the file cannot be opened or is no regular file. The
// stream closes the file when SDL_RWclose closes it.
SDL_RWops* OpenPreadStream(const std::filesystem::path& file, std::string& error);

}  // namespace engine
