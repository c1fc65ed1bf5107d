// Fuzzes the reader of library.json, the index of the user's own sounds. The input is the
// file's text, read by a LibraryIndex in the fuzzer's own folder.
//
// Checked on every input: a file the index cannot use gives one warning, is kept aside byte
// for byte and lists no sound; a file it reads names no file outside the sounds folder, and
// written back it reads again to the same sounds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/atomic_file.h"
#include "services/library/library_index.h"

namespace {

std::filesystem::path folder;  // the fuzzer's own temporary folder

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "library index invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() / ("honkaroo-fuzz-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    const auto file = folder / "library.json";
    engine::WriteFileAtomically(file, text);

    std::vector<std::string> warnings;
    services::LibraryIndex index(file);
    index.SetWarn([&warnings](const std::string& message) { warnings.push_back(message); });
    const auto sounds = index.sounds();
    if (!warnings.empty()) {
        if (warnings.size() != 1) Broken("more than one warning", warnings[1]);
        if (!sounds.empty()) Broken("a refused file lists sounds", warnings[0]);
        if (std::filesystem::exists(file)) Broken("a refused file was left in place", warnings[0]);
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (engine::ReadFile(entry.path()) != text)
                Broken("not kept byte for byte", entry.path().string());
            ++kept;
        }
        if (kept != 1) Broken("not kept aside once", std::to_string(kept));
        return 0;
    }
    for (const auto& sound : sounds) {
        const std::filesystem::path name(sound.file);
        bool outside = name.is_absolute() || sound.file.empty();
        for (const auto& part : name) outside = outside || part == "..";
        if (outside) Broken("a file outside the sounds folder", sound.file);
    }
    index.Save();
    services::LibraryIndex again(file);
    again.SetWarn([](const std::string& message) { Broken("the written index is refused", message); });
    const auto reread = again.sounds();
    if (reread.size() != sounds.size()) Broken("a different number of sounds after a write", "");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (reread[i].id != sounds[i].id || reread[i].title != sounds[i].title ||
            reread[i].file != sounds[i].file || reread[i].gainDb.has_value() != sounds[i].gainDb.has_value())
            Broken("a sound changed in a write", sounds[i].title);
    }
    return 0;
}
