/*
 * Takes audio files into a folder of sounds and keeps the index beside it in step. Add() and
 * ScanFolder() lead to Import(), which checks, hashes and decodes a file before storing it;
 * Rename(), Remove() and Restore() work on sounds already known. Those three and the storing part
 * of Import() follow one order: take the lock, reload the index if its file changed, edit it in
 * memory, Save(). Reloading after the lock matters, since Save() writes the whole index and would
 * otherwise undo what another process stored. Modification times remembered in indexSeen_ and
 * folderSeen_ tell outside changes from the library's own.
 */
#include "services/library/sound_library.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>

#include "engine/audio/audio_error.h"
#include "engine/host/atomic_file.h"
#include "engine/host/file_lock.h"

namespace services {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string text) {
    // The parameter is unsigned char because isspace() is undefined for negative values, which
    // bytes above 127 would be as plain char.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// Looks at the last part of the path only, so a walk must also stay out of hidden folders or it
// would take the files inside them.
bool Hidden(const fs::path& name) {
    const std::string text = name.filename().string();
    return !text.empty() && text[0] == '.';
}

std::optional<fs::file_time_type> ModifiedTime(const fs::path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// Raw ticks of the file clock: good for comparing with other Ticks() values, not for showing as a
// date.
std::int64_t Ticks(fs::file_time_type time) {
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

ImportOutcome Refused(const fs::path& source, std::string reason) {
    ImportOutcome outcome;
    outcome.kind = ImportOutcome::Kind::Refused;
    outcome.source = source;
    outcome.reason = std::move(reason);
    return outcome;
}

ImportOutcome Duplicate(const fs::path& source, const LibrarySound& same) {
    ImportOutcome outcome;
    outcome.kind = ImportOutcome::Kind::Duplicate;
    outcome.source = source;
    outcome.sound = same;
    return outcome;
}

}  // namespace

// Mixes in one byte at a time, with the multiplication wrapping at 64 bits. The digits are filled
// from the last to the first over a string of zeros, so the text always has 16 characters: a hash
// of 0x2f reads as fourteen zeros and "2f".
std::string ContentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 0xf];
    return text;
}

SoundLibrary::SoundLibrary(const fs::path& dataFolder, ImportChecks checks)
    : folder_(dataFolder / "sounds"),
      index_(dataFolder / "library.json"),
      lockFile_(dataFolder / "library.lock"),
      checks_(std::move(checks)) {
    // The index itself is read on first use. If the file changes before then, the times differ and
    // the first check merely reloads it.
    indexSeen_ = ModifiedTime(index_.file());
}

const std::vector<LibrarySound>& SoundLibrary::sounds() {
    return index_.sounds();
}

const LibrarySound* SoundLibrary::Find(const std::string& id) {
    return index_.FindById(id);
}

fs::path SoundLibrary::FileOf(const LibrarySound& sound) const {
    return folder_ / sound.file;
}

// A tag that is blank after trimming counts as none. Without one, "door_bell.ogg" gives "door
// bell", and "___.ogg", which trims to nothing, gives "Sound".
std::string SoundLibrary::TitleOf(const fs::path& file, const std::string& tag) {
    std::string title = Trim(tag);
    if (!title.empty()) return title;
    title = file.stem().string();
    std::replace(title.begin(), title.end(), '_', ' ');
    title = Trim(title);
    return title.empty() ? "Sound" : title;
}

// With "Bell" and "Bell (2)" taken, "Bell" becomes "Bell (3)". The sound `exceptId` does not count
// as a holder, so renaming a sound to its present title leaves it unchanged.
std::string SoundLibrary::UniqueTitle(const std::string& wanted, const std::string& exceptId) {
    auto taken = [&](const std::string& title) {
        const LibrarySound* other = index_.FindByTitle(title);
        return other && other->id != exceptId;
    };
    if (!taken(wanted)) return wanted;
    for (int n = 2;; ++n) {
        std::string candidate = wanted + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) return candidate;
    }
}

std::vector<OfferedFile> ExpandPaths(const std::vector<fs::path>& paths) {
    std::vector<OfferedFile> offered;
    for (const fs::path& path : paths) {
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            // A path that does not exist lands here too; Import() then turns it into a refusal of
            // its own.
            offered.push_back({path, std::nullopt});
            continue;
        }
        std::vector<fs::path> files;
        for (auto it =
                 fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (Hidden(it->path())) {
                if (it->is_directory(error)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error)) files.push_back(it->path());
        }
        if (error) {
            // A walk that breaks off yields one refusal for the folder, and the files found up to
            // then are not offered.
            offered.push_back({path, Refused(path, "the folder cannot be read (" + error.message() + ")")});
            continue;
        }
        // Directory order is unspecified; sorting makes the order of import, and so the numbering
        // of equal titles, repeatable.
        std::sort(files.begin(), files.end());
        for (fs::path& file : files) offered.push_back({std::move(file), std::nullopt});
    }
    return offered;
}

std::vector<ImportOutcome> SoundLibrary::Add(const std::vector<fs::path>& paths) {
    std::vector<ImportOutcome> outcomes;
    for (const OfferedFile& offered : ExpandPaths(paths))
        outcomes.push_back(offered.refusal ? *offered.refusal : AddFile(offered.file));
    return outcomes;
}

ImportOutcome SoundLibrary::AddFile(const fs::path& file) {
    // Lets the duplicate test that Import() makes before decoding see sounds stored by others
    // meanwhile.
    ReloadIfChanged();
    return Import(file, std::nullopt);
}

// One path for every sound that comes in: the header, the limits, the content (a duplicate
// stops here), a whole decode with the loudness measured on it, then the copy and the index.
ImportOutcome SoundLibrary::Import(const fs::path& source, const std::optional<std::string>& inPlace) {
    engine::AudioFileInfo info;
    try {
        // Only the header is needed here, so a file over the limits is refused before its content
        // is read into memory.
        info = engine::ReadAudioFileInfo(source);
        if (checks_.limits) checks_.limits(source, info);
    } catch (const engine::AudioError& e) {
        return Refused(source, e.what());
    }

    std::optional<std::string> bytes;
    try {
        bytes = engine::ReadFile(source);
    } catch (const engine::IoError& e) {
        return Refused(source, std::string("cannot be read (") + e.what() + ")");
    }
    if (!bytes) return Refused(source, "no such file");
    const std::string id = ContentHash(*bytes);
    // An early test, made without the lock, that spares a known sound the decode. It is repeated
    // under the lock below, where it is binding.
    if (const LibrarySound* same = index_.FindById(id)) return Duplicate(source, *same);

    LibrarySound sound;
    sound.id = id;
    try {
        auto clip = engine::AudioClip::Open(source, source.filename().string());
        clip->EnsureDecoded();
        sound.seconds = clip->length();
        if (checks_.gainDb) sound.gainDb = checks_.gainDb(*clip);
    } catch (const engine::AudioError& e) {
        // A limit met while decoding (an Ogg longer than its header said) is named as such.
        const std::string what = e.what();
        static constexpr std::string_view kRefused = " is refused: ";
        // Keeps only the reason: "x.ogg is refused: too long" becomes "too long", as the outcome
        // already carries the source.
        if (const auto at = what.find(kRefused); at != std::string::npos)
            return Refused(source, what.substr(at + kRefused.size()));
        return Refused(source,
                       "holds no sound that can be played (" + info.format + " that does not decode)");
    }

    try {
        // The copy's name, the title and the index are chosen and written under the lock:
        // another process on the folder (`honkaroo add`, a second window) may have added sounds
        // while this one decoded, and neither may overwrite the other's file or entry.
        const engine::FileLock lock(LockFile());
        ReloadIfChanged();
        if (const LibrarySound* same = index_.FindById(id)) return Duplicate(source, *same);
        sound.title = UniqueTitle(TitleOf(source, info.title));
        // A file found by the folder scan already lies in sounds/ and keeps its name; anything
        // else is copied in.
        if (inPlace) {
            sound.file = *inPlace;
        } else {
            fs::create_directories(folder_);
            sound.file = FreeFileName(source);
            // Written before the entry is added, so the index does not come to name a copy that
            // was never made. The bytes are those that were hashed, even if the source has changed
            // since.
            engine::WriteFileAtomically(folder_ / sound.file, *bytes);
        }
        index_.Add(sound);
        Save();
    } catch (const std::exception& e) {
        if (!inPlace && !sound.file.empty() && !index_.FindById(id)) {
            std::error_code ignored;
            fs::remove(folder_ / sound.file, ignored);
        }
        // The entry may be in memory though Save() failed; taking it back keeps a refused sound
        // out of the list. Does nothing if it was not added yet.
        index_.Remove(id);
        return Refused(source,
                       std::string("cannot be stored in ") + folder_.string() + " (" + e.what() + ")");
    }
    ImportOutcome outcome;
    outcome.kind = ImportOutcome::Kind::Added;
    outcome.source = source;
    outcome.sound = std::move(sound);
    return outcome;
}

// The file's own name, without leading dots (a hidden file would be skipped by the folder
// scan), made free in sounds/.
std::string SoundLibrary::FreeFileName(const fs::path& source) const {
    std::string stem = source.stem().string();
    // ".bell.ogg" gives "bell.ogg". For a stem of dots alone the search returns npos, which erases
    // everything and leads to "sound".
    stem.erase(0, stem.find_first_not_of('.'));
    if (stem.empty()) stem = "sound";
    return FreeName(stem + source.extension().string());
}

// `wanted` (relative to sounds/), or with -2, -3, ... before the extension when taken.
std::string SoundLibrary::FreeName(const fs::path& wanted) const {
    const std::string stem = wanted.stem().string(), extension = wanted.extension().string();
    std::error_code error;
    fs::path name = wanted;
    for (int n = 2; fs::exists(folder_ / name, error); ++n)
        name = wanted.parent_path() / (stem + "-" + std::to_string(n) + extension);
    // With forward slashes and relative to sounds/, the same form ScanFolder() builds, so the two
    // can be compared as strings. A taken "a/bell.ogg" comes back as "a/bell-2.ogg", still in its
    // subfolder.
    return name.generic_string();
}

std::vector<ImportOutcome> SoundLibrary::ScanFolder() {
    ReloadIfChanged();
    // Taken before the walk: a file that arrives in the folder during it moves the time on, and
    // the next Refresh() reports a change.
    folderSeen_ = ModifiedTime(folder_);
    std::vector<ImportOutcome> outcomes;
    std::error_code error;
    if (!fs::is_directory(folder_, error)) return outcomes;

    std::unordered_set<std::string> known;
    for (const LibrarySound& sound : index_.sounds()) known.insert(sound.file);
    // Gathered first and imported after the walk, since Import() changes the index that `known`
    // was built from.
    std::vector<std::pair<std::string, fs::path>> fresh;
    for (auto it =
             fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (Hidden(it->path())) {
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error)) continue;
        std::string name = it->path().lexically_relative(folder_).generic_string();
        if (known.count(name)) continue;
        fresh.emplace_back(std::move(name), it->path());
    }
    // Of two new files with the same bytes the first by name becomes the sound: "a.ogg" is added,
    // "b.ogg" is a duplicate and goes on the ignored list.
    std::sort(fresh.begin(), fresh.end());

    for (const auto& [name, path] : fresh) {
        const auto size = fs::file_size(path, error);
        const auto modified = ModifiedTime(path);
        // The file may have gone since the walk; it is passed over without an outcome.
        if (error || !modified) continue;
        const auto& ignored = index_.ignored();
        // Clang before 16 cannot capture a structured binding, hence `name` by an init-capture.
        const bool skip =
            std::any_of(ignored.begin(), ignored.end(), [&, &name = name](const IgnoredFile& f) {
                // All three must match, so a file that was edited or replaced after a refusal gets
                // another look.
                return f.file == name && f.size == size && f.modified == Ticks(*modified);
            });
        if (skip) continue;
        ImportOutcome outcome = Import(path, name);
        if (outcome.kind != ImportOutcome::Kind::Added) {
            // Size and time are those from before the import. A file still being copied in when it
            // was refused will differ at the next scan and be tried again.
            index_.Ignore({name, size, Ticks(*modified)});
            try {
                Save();
            } catch (const engine::IoError&) {
                // Not remembering a refusal costs only a second look next time.
            }
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// Compares before reloading, because ReloadIfChanged() moves indexSeen_ on. folderSeen_ is set
// only by ScanFolder(), so a changed folder keeps giving true until it has been scanned.
bool SoundLibrary::Refresh() {
    const auto indexTime = ModifiedTime(index_.file());
    const auto folderTime = ModifiedTime(folder_);
    const bool changed = indexTime != indexSeen_ || folderTime != folderSeen_;
    ReloadIfChanged();
    return changed;
}

fs::path SoundLibrary::LockFile() const {
    std::error_code ignored;  // a folder that cannot be made fails the lock, naming the file
    fs::create_directories(lockFile_.parent_path(), ignored);
    return lockFile_;
}

void SoundLibrary::ReloadIfChanged() {
    const auto indexTime = ModifiedTime(index_.file());
    // Any difference counts, an older time too. A missing file has no time, so its disappearance
    // is also a change, and the reload then finds an empty library.
    if (indexTime == indexSeen_) return;
    // Invalidates pointers from Find() and drops edits not yet saved, so it has to come before a
    // change, not between the change and its Save().
    index_.Reload();
    indexSeen_ = indexTime;
}

void SoundLibrary::Save() {
    index_.Save();
    // Remembers the time of our own write, which the next check would otherwise take for someone
    // else's and answer with a reload.
    indexSeen_ = ModifiedTime(index_.file());
}

std::optional<std::string> SoundLibrary::Rename(const std::string& id, const std::string& title) {
    const engine::FileLock lock(LockFile());
    ReloadIfChanged();
    const std::string wanted = Trim(title);
    if (wanted.empty() || !index_.FindById(id)) return std::nullopt;
    // The title handed back can differ from the one asked for: "Bell", when another sound has it,
    // is stored as "Bell (2)".
    const std::string given = UniqueTitle(wanted, id);
    index_.SetTitle(id, given);
    Save();
    return given;
}

std::optional<LibrarySound> SoundLibrary::Remove(const std::string& id) {
    const engine::FileLock lock(LockFile());
    ReloadIfChanged();
    const LibrarySound* found = index_.FindById(id);
    if (!found) return std::nullopt;
    // Copied, because index_.Remove() erases the element `found` points to.
    const LibrarySound sound = *found;
    std::error_code error;
    // A sound may sit in a subfolder: "a/bell.ogg" needs an "a" among the removed files before it
    // can be moved there.
    fs::create_directories(removedFolder() / fs::path(sound.file).parent_path(), error);
    fs::rename(FileOf(sound), removedFolder() / sound.file, error);
    index_.Remove(id);
    Save();
    return sound;
}

bool SoundLibrary::Restore(const LibrarySound& sound) {
    const engine::FileLock lock(LockFile());
    ReloadIfChanged();
    // The same content was added again in the meantime, and an id may stand in the index only
    // once.
    if (index_.FindById(sound.id)) return false;
    // A sound added since may have taken the name: the one coming back gets a free one.
    LibrarySound back = sound;
    back.file = FreeName(sound.file);
    std::error_code error;
    // The move comes before the index is touched, so when it fails, for instance after
    // EmptyRemoved(), the library stays as it was. Gain and length come back with `sound`, without
    // a new decode.
    fs::rename(removedFolder() / sound.file, folder_ / back.file, error);
    if (error) return false;
    back.title = UniqueTitle(sound.title);
    index_.Add(std::move(back));
    Save();
    return true;
}

// Ends the chance to undo: Restore() finds no file to move back afterwards. A folder that does not
// exist is no error.
void SoundLibrary::EmptyRemoved() {
    std::error_code error;
    fs::remove_all(removedFolder(), error);
}

}  // namespace services
