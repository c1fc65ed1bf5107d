#include "engine/host/prefs_store.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/assets/json_depth.h"
#include "engine/host/atomic_file.h"

namespace engine {

namespace {

// Preferences are a flat object of small values; the save document inside is a string.
constexpr int kMaxPrefsDepth = 256;

// What a file could not be read as, for the warning; nullopt when it is a usable object.
std::optional<std::string> ProblemWith(const std::string& text, nlohmann::ordered_json& parsed) {
    // Checked before parsing: parsing, copying and writing the document recurse once per level.
    if (auto at = FindNestingBeyond(text, kMaxPrefsDepth)) {
        return "it is nested deeper than " + std::to_string(kMaxPrefsDepth) + " levels (line " +
               std::to_string(at->line) + ", column " + std::to_string(at->column) + ")";
    }
    try {
        parsed = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return std::string("it is not valid JSON (") + error.what() + ")";
    } catch (const nlohmann::json::exception& error) {  // a number too large for a double
        return std::string("it cannot be read as JSON (") + error.what() + ")";
    }
    if (!parsed.is_object())
        return std::string("its top level is a ") + parsed.type_name() + ", not an object";
    return std::nullopt;
}

// The double closest to the float's shortest decimal form, so 0.1f is written as 0.1 rather
// than 0.10000000149011612 and a person can read the file.
double ReadableDouble(float value) {
    char text[32];
    // to_chars adds no terminator, so one byte is held back for the one strtod needs. The shortest
    // form of a float, such as -1.17549435e-38, fits easily in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

// The store is usable when the constructor returns: values_ starts as an empty object and Load
// replaces it only on success. `warn` is used during loading and not kept.
PrefsStore::PrefsStore(std::filesystem::path file, Warn warn) : file_(std::move(file)) {
    Load(warn);
}

void PrefsStore::Load(const Warn& warn) {
    std::optional<std::string> problem;
    try {
        const auto text = ReadFile(file_);
        if (!text) return;
        nlohmann::ordered_json parsed;
        problem = ProblemWith(*text, parsed);
        if (!problem) {
            values_ = std::move(parsed);
            return;
        }
    } catch (const IoError& error) {
        problem = std::string("it cannot be read (") + error.what() + ")";
    }
    // Move it out of the way first: the next Set would otherwise replace what may be the only
    // copy of someone's settings.
    const auto kept = KeepAside(file_, "unreadable");
    // The paths that return early are a missing file and a good one, so `problem` is set by the
    // time control gets here.
    if (warn) {
        warn("preferences " + file_.string() + " were not loaded because " + *problem +
             "; kept the file as " + kept.string() + " and started with empty preferences");
    }
}

// The pointer leads into values_, so it is valid only until the next change replaces that object.
const nlohmann::ordered_json* PrefsStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

int PrefsStore::GetInt(const std::string& key, int fallback) const {
    const auto* value = Find(key);
    // A number written with a fraction, even 1.0, is a float to the JSON library and gives the
    // fallback.
    if (!value || !value->is_number_integer()) return fallback;
    // The parser keeps non-negative whole numbers as unsigned, while SetInt stores signed ones, so
    // both forms are handled. Each is range-checked before the cast: 3000000000 is above the int
    // maximum of 2147483647 and gives the fallback.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(number)
                   : fallback;
    }
    const auto number = value->get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : fallback;
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
    const auto* value = Find(key);
    return value && value->is_number() ? value->get<float>() : fallback;
}

std::optional<nlohmann::ordered_json> PrefsStore::GetJson(const std::string& key) const {
    const auto* value = Find(key);
    if (!value) return std::nullopt;
    return *value;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void PrefsStore::SetJson(const std::string& key, nlohmann::ordered_json value) {
    Set(key, std::move(value));
}

void PrefsStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("preference " + key + " cannot hold a non-finite float");
    Set(key, ReadableDouble(value));
}

void PrefsStore::Set(const std::string& key, nlohmann::ordered_json value) {
    // The JSON library finds 1 and 1.0 equal, so the type is compared too: setting the float 1
    // over the integer 1 is still written.
    const auto* current = Find(key);
    // Same key, same type, same value: the file already says so.
    if (current && current->type() == value.type() && *current == value) return;
    // The change is made on a copy because Commit may throw, and values_ must then still hold the
    // old state.
    auto next = values_;
    next[key] = std::move(value);
    Commit(std::move(next));
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (!HasKey(key)) return;
    auto next = values_;
    next.erase(key);
    Commit(std::move(next));
}

void PrefsStore::DeleteAll() {
    // An empty object rather than null, so the next load accepts the file.
    Commit(nlohmann::ordered_json::object());
}

void PrefsStore::Save() const {
    WriteFileAtomically(file_, values_.dump(2) + "\n");
}

void PrefsStore::Commit(nlohmann::ordered_json next) {
    WriteFileAtomically(file_, next.dump(2) + "\n");
    values_ = std::move(next);
}

}  // namespace engine
