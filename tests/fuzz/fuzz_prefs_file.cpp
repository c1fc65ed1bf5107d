// Fuzzes what the preference store finds where prefs.json should be: the first byte picks what
// is there (a plain file, a link to a file elsewhere, a chain of links, a dangling link, a FIFO,
// a folder, a link to /dev/zero, a file past the size cap), the rest is the text of whatever
// file is involved.
//
// Checked on every input: opening never blocks (libFuzzer's timeout catches a hang); there is at
// most one warning; a refused file is set aside whole and of its kind (a link to a plain file
// keeps the link, its target set aside beside it, byte for byte), and what the store writes next
// is a plain file where nothing odd remains in the way; a loaded link is written through, the
// link unchanged, and its target loads again to the same text; no temporary file remains.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;  // the fuzzer's own temporary folder

enum Kind { Plain, Link, Chain, Dangling, Fifo, Folder, DevZero, Oversized, kKinds };

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "preference file invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::vector<fs::path> Entries(const fs::path& where) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(where, ec)) out.push_back(entry.path());
    return out;
}

void NoTemporaries(const fs::path& where) {
    for (const auto& entry : Entries(where)) {
        if (entry.filename().string().find(".tmp-") != std::string::npos)
            Broken("a temporary file remains", entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fs::temp_directory_path() / ("honkaroo-fuzz-prefs-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const auto& entry : Entries(folder)) fs::remove_all(entry);
    const auto file = folder / "prefs.json";
    const auto dotfiles = folder / "dotfiles";
    const auto target = dotfiles / "prefs.json";
    fs::create_directory(dotfiles);

    switch (kind) {
        case Plain:
            engine::WriteFileAtomically(file, text);
            break;
        case Link:
            engine::WriteFileAtomically(target, text);
            fs::create_symlink("dotfiles/prefs.json", file);
            break;
        case Chain:
            engine::WriteFileAtomically(target, text);
            fs::create_symlink("prefs.json", dotfiles / "link");
            fs::create_symlink(dotfiles / "link", file);
            break;
        case Dangling:
            fs::create_symlink("dotfiles/prefs.json", file);
            break;
        case Fifo:
            if (::mkfifo(file.c_str(), 0600) != 0) Broken("cannot make a FIFO", file);
            break;
        case Folder:
            fs::create_directory(file);
            engine::WriteFileAtomically(file / "inside", text);
            break;
        case DevZero:
            fs::create_symlink("/dev/zero", file);
            break;
        case Oversized:
            engine::WriteFileAtomically(file, text);
            fs::resize_file(file, engine::kMaxReadFileBytes + 1 + text.size());
            break;
        case kKinds:
            break;
    }
    const bool linked = kind == Link || kind == Chain;

    std::vector<std::string> warnings;
    const auto warn = [&warnings](const std::string& message) { warnings.push_back(message); };
    engine::PrefsStore store(file, warn);
    if (warnings.size() > 1) Broken("more than one warning", warnings[1]);
    const bool mustRefuse = kind == Fifo || kind == Folder || kind == DevZero || kind == Oversized;
    if (mustRefuse && warnings.empty()) Broken("an odd file was loaded", std::to_string(kind));

    if (!warnings.empty()) {
        if (linked) {
            // The link stays; its target went aside in its own folder, byte for byte.
            if (!fs::is_symlink(file)) Broken("the link was not kept", warnings[0]);
            std::vector<fs::path> aside;
            for (const auto& entry : Entries(dotfiles)) {
                if (entry.filename().string().rfind("prefs.json.unreadable-", 0) == 0) aside.push_back(entry);
            }
            if (aside.size() != 1) Broken("the target was not set aside alone", warnings[0]);
            if (engine::ReadFile(aside[0]) != text) Broken("the kept target differs", warnings[0]);
        } else {
            if (fs::exists(fs::symlink_status(file)))
                Broken("the refused file is still in the way", warnings[0]);
            const auto entries = Entries(folder);
            std::vector<fs::path> aside;
            for (const auto& entry : entries) {
                if (entry.filename().string().rfind("prefs.json.unreadable-", 0) == 0) aside.push_back(entry);
            }
            if (aside.size() != 1) Broken("the refused file was not set aside alone", warnings[0]);
            const auto status = fs::symlink_status(aside[0]);
            const bool sameKind = kind == Fifo      ? fs::is_fifo(status)
                                  : kind == Folder  ? fs::is_directory(status)
                                  : kind == DevZero ? fs::is_symlink(status)
                                                    : fs::is_regular_file(status);
            if (!sameKind) Broken("what was set aside changed kind", aside[0]);
            if (kind == Plain && engine::ReadFile(aside[0]) != text)
                Broken("the kept file differs", warnings[0]);
        }
        if (warnings[0].find(file.string()) == std::string::npos)
            Broken("the warning does not name the file", warnings[0]);
    }

    store.SetInt("fuzz", 1);
    if (linked) {
        if (!fs::is_symlink(file)) Broken("a write replaced the link", file);
        if (!fs::is_regular_file(fs::symlink_status(target)))
            Broken("the link's target is not a plain file", target);
    } else if (kind == Dangling) {
        if (!fs::is_symlink(file) || !fs::is_regular_file(fs::symlink_status(target)))
            Broken("a write did not go through the dangling link", file);
    } else if (!fs::is_regular_file(fs::symlink_status(file))) {
        Broken("a write did not leave a plain file", file);
    }
    const auto written = engine::ReadFile(file);
    std::vector<std::string> again;
    engine::PrefsStore reopened(file, [&again](const std::string& message) { again.push_back(message); });
    if (!again.empty()) Broken("what the store wrote does not load again", again[0]);
    if (reopened.GetInt("fuzz") != 1) Broken("the value written is not read back", written.value_or(""));
    reopened.Save();
    if (engine::ReadFile(file) != written)
        Broken("the file changes when written twice", written.value_or(""));
    NoTemporaries(folder);
    NoTemporaries(dotfiles);
    return 0;
}
