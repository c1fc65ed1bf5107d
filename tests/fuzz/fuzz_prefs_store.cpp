// Fuzzes the preference store's reader of prefs.json, the file that holds the save document.
// The input is the file's text, loaded by a PrefsStore in the fuzzer's own folder.
//
// Checked on every input: a file the store cannot use is refused with one warning and kept
// aside byte for byte, and the store starts empty; a file it loads is written back as a file
// that loads again without a warning, to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"

namespace {

std::filesystem::path folder;  // the fuzzer's own temporary folder

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "preference store invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

std::vector<std::filesystem::path> Entries() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() / ("honkaroo-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : Entries()) std::filesystem::remove(entry);
    const auto file = folder / "prefs.json";
    engine::WriteFileAtomically(file, text);

    std::vector<std::string> warnings;
    const auto warn = [&warnings](const std::string& message) { warnings.push_back(message); };
    engine::PrefsStore store(file, warn);
    if (!warnings.empty()) {
        if (warnings.size() != 1) Broken("more than one warning", warnings[1]);
        const auto entries = Entries();
        if (entries.size() != 1 || entries[0].filename().string().rfind("prefs.json.unreadable-", 0) != 0)
            Broken("the refused file was not kept aside alone", warnings[0]);
        if (engine::ReadFile(entries[0]) != text)
            Broken("the kept file differs from the refused one", warnings[0]);
        if (warnings[0].find(entries[0].string()) == std::string::npos)
            Broken("the warning does not say where the file went", warnings[0]);
        return 0;
    }
    store.Save();
    const auto written = engine::ReadFile(file);
    if (!written) Broken("Save wrote nothing", text);
    engine::PrefsStore reopened(file, warn);
    if (!warnings.empty()) Broken("what the store wrote does not load again", warnings[0]);
    reopened.Save();
    if (engine::ReadFile(file) != written) Broken("the file changes when written twice", *written);
    return 0;
}
