/*
 * Keeps the library's rows in memory and turns them to and from JSON text. Queries and edits go
 * through EnsureLoaded(), which parses the file once and remembers that it did until Reload()
 * clears the flag. Edits touch only memory, so a change reaches the disk when the caller runs
 * Save(), and a Reload() before that drops it. Loading is strict: one malformed row rejects the
 * whole file.
 */
#include "services/library/library_index.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include "engine/host/atomic_file.h"
#include "engine/reflect/reflect.h"

namespace services {

namespace {

constexpr int kVersion = 1;

std::runtime_error Bad(const std::string& what) {
    return std::runtime_error(what);
}

// Rows are read with the plain (unordered) JSON type: an index of ten thousand sounds loads
// in about half the time of the ordered one, and the rows have no keys to keep in order.
using IndexJson = nlohmann::json;

// Checks the shape of the whole row before reading from it, so the get() calls below cannot meet a
// wrong type. `at` only serves the message: the third row is reported as "sounds[2]".
LibrarySound SoundFrom(const IndexJson& row, std::size_t at) {
    const std::string where = "sounds[" + std::to_string(at) + "]";
    if (!row.is_array() || row.size() != 5 || !row[0].is_string() || !row[1].is_string() ||
        !row[2].is_string() || !(row[3].is_null() || row[3].is_number()) || !row[4].is_number())
        throw Bad(where + " is not [id, title, file, gainDb or null, seconds]");
    LibrarySound sound;
    sound.id = row[0].get<std::string>();
    sound.title = row[1].get<std::string>();
    sound.file = row[2].get<std::string>();
    if (row[3].is_number()) sound.gainDb = row[3].get<double>();
    sound.seconds = row[4].get<double>();
    // The file names a place inside the sounds folder, never outside it.
    const std::filesystem::path file(sound.file);
    // Whole path parts are compared, so "a/../b.ogg" is refused while a name such as "..a.ogg"
    // passes.
    if (sound.file.empty() || file.is_absolute() ||
        std::any_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; }))
        throw Bad(where + " names the file '" + sound.file + "' outside the sounds folder");
    return sound;
}

IgnoredFile IgnoredFrom(const IndexJson& row, std::size_t at) {
    // The size must be unsigned, so -1 is refused; the time may be negative, as a file clock's
    // epoch can lie after the file's date.
    if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_number_unsigned() ||
        !row[2].is_number_integer())
        throw Bad("ignored[" + std::to_string(at) + "] is not [file, size, modified]");
    return {row[0].get<std::string>(), row[1].get<std::uintmax_t>(), row[2].get<std::int64_t>()};
}

}  // namespace

LibraryIndex::LibraryIndex(std::filesystem::path file) : file_(std::move(file)) {}

void LibraryIndex::SetWarn(std::function<void(const std::string&)> warn) {
    warn_ = std::move(warn);
}

void LibraryIndex::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const std::optional<std::string> text = engine::ReadFile(file_);
    // No file is an empty library, not an error. It counts as loaded, so the disk is not asked
    // again until Reload().
    if (!text) return;
    try {
        Parse(*text);
    } catch (const std::exception& e) {
        // Parse() fills the lists row by row: if row 5 is bad, the rows before it are already in
        // and have to go.
        sounds_.clear();
        ignored_.clear();
        const auto aside = engine::KeepAside(file_, "unreadable");
        if (warn_)
            warn_("the library index " + file_.string() + " cannot be read (" + e.what() + "); kept as " +
                  aside.string() + ", starting with an empty library");
    }
}

void LibraryIndex::Parse(const std::string& text) {
    const IndexJson doc = IndexJson::parse(text);
    if (!doc.is_object()) throw Bad("not a JSON object");
    // contains() comes first because operator[] on a const object must not be given a missing key.
    if (!doc.contains("version") || doc["version"] != kVersion)
        throw Bad("version is not " + std::to_string(kVersion));
    // A const lvalue like doc["sounds"], so the conditionals below yield references and copy no
    // array.
    static const IndexJson kNone = IndexJson::array();
    const IndexJson& sounds = doc.contains("sounds") ? doc["sounds"] : kNone;
    const IndexJson& ignored = doc.contains("ignored") ? doc["ignored"] : kNone;
    if (!sounds.is_array() || !ignored.is_array()) throw Bad("sounds and ignored must be arrays");
    sounds_.reserve(sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) sounds_.push_back(SoundFrom(sounds[i], i));
    for (std::size_t i = 0; i < ignored.size(); ++i) ignored_.push_back(IgnoredFrom(ignored[i], i));
}

const std::vector<LibrarySound>& LibraryIndex::sounds() {
    EnsureLoaded();
    return sounds_;
}

const std::vector<IgnoredFile>& LibraryIndex::ignored() {
    EnsureLoaded();
    return ignored_;
}

// The pointer leads into the vector: it lasts until the next Add(), Remove() or Reload(), so copy
// the sound if it is needed beyond that.
const LibrarySound* LibraryIndex::FindById(const std::string& id) {
    EnsureLoaded();
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](const LibrarySound& s) { return s.id == id; });
    return it == sounds_.end() ? nullptr : &*it;
}

const LibrarySound* LibraryIndex::FindByTitle(const std::string& title) {
    EnsureLoaded();
    auto it =
        std::find_if(sounds_.begin(), sounds_.end(), [&](const LibrarySound& s) { return s.title == title; });
    return it == sounds_.end() ? nullptr : &*it;
}

// Does not look for an equal id or title; the caller settles both beforehand.
void LibraryIndex::Add(LibrarySound sound) {
    EnsureLoaded();
    sounds_.push_back(std::move(sound));
}

bool LibraryIndex::SetTitle(const std::string& id, const std::string& title) {
    EnsureLoaded();
    for (LibrarySound& sound : sounds_) {
        if (sound.id != id) continue;
        sound.title = title;
        return true;
    }
    return false;
}

std::optional<LibrarySound> LibraryIndex::Remove(const std::string& id) {
    EnsureLoaded();
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](const LibrarySound& s) { return s.id == id; });
    if (it == sounds_.end()) return std::nullopt;
    // Taken out before the erase, which destroys or overwrites the element behind `it`.
    LibrarySound removed = std::move(*it);
    sounds_.erase(it);
    return removed;
}

void LibraryIndex::Ignore(IgnoredFile file) {
    EnsureLoaded();
    // One record per file name: a file refused again after it changed replaces its old size and
    // time instead of adding a second row.
    auto it = std::find_if(ignored_.begin(), ignored_.end(),
                           [&](const IgnoredFile& each) { return each.file == file.file; });
    if (it != ignored_.end()) {
        *it = std::move(file);
    } else {
        ignored_.push_back(std::move(file));
    }
}

void LibraryIndex::Reload() {
    loaded_ = false;
    sounds_.clear();
    ignored_.clear();
}

void LibraryIndex::Save() {
    // Without this, a Save() right after Reload() would write empty lists over the stored ones.
    EnsureLoaded();
    auto row = [](const engine::Json& values) {
        // By default dump() throws on text that is not valid UTF-8, which file names and tags can
        // hold; here the bad bytes become replacement characters.
        return values.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    };
    // One row a line keeps the file compact and still readable in a diff.
    std::string text = "{\"version\": " + std::to_string(kVersion) + ",\n\"sounds\": [";
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        const LibrarySound& s = sounds_[i];
        const engine::Json gain = s.gainDb ? engine::Json(*s.gainDb) : engine::Json(nullptr);
        // The separator goes before each row: the first gets "\n", later ones ",\n", so no comma
        // trails and an empty list stays "[]".
        text += (i ? ",\n" : "\n") + row(engine::Json::array({s.id, s.title, s.file, gain, s.seconds}));
    }
    text += "],\n\"ignored\": [";
    for (std::size_t i = 0; i < ignored_.size(); ++i) {
        const IgnoredFile& f = ignored_[i];
        text += (i ? ",\n" : "\n") + row(engine::Json::array({f.file, f.size, f.modified}));
    }
    text += "]}\n";
    engine::WriteFileAtomically(file_, text);
}

}  // namespace services
