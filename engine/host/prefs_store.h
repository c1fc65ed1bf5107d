#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// String, int and float preferences by key, kept in one JSON object file. Every change is written
// to disk before the call returns, replacing the file atomically, so a crash never loses or
// half-writes a value that was set.
class PrefsStore {
  public:
    using Warn = std::function<void(const std::string&)>;

    // Loads `file`. A missing file is an empty store. A file that is not a JSON object, is
    // nested deeper than 256 levels, is larger than ReadFile's cap or is not a regular file (a
    // FIFO, a device, a folder: never opened blocking) is moved aside (see KeepAside) before
    // anything can overwrite it, `warn` is told where it went, and the store starts empty.
    // Throws IoError when such a file cannot be moved aside. A link to a regular file is read
    // and written through (see WriteFileAtomically).
    PrefsStore(std::filesystem::path file, Warn warn);

    bool HasKey(const std::string& key) const;

    // Getters return `fallback` when the key is missing or holds another type. A float getter
    // also accepts a whole number, which is how a hand-edited `1` reads.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    // The value under `key` whatever its type, or nullopt when the key is missing: lets a
    // reader keep a value of an unexpected type aside instead of losing it to a fallback.
    std::optional<nlohmann::ordered_json> GetJson(const std::string& key) const;

    // Setters throw IoError when the file cannot be written; the store then keeps its old value.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    // Throws std::invalid_argument for NaN or infinity, which JSON cannot hold.
    void SetFloat(const std::string& key, float value);
    // Any JSON value (an object of small settings, e.g. a table of hotkeys).
    void SetJson(const std::string& key, nlohmann::ordered_json value);

    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the current values, even when nothing changed.
    void Save() const;

    const std::filesystem::path& file() const { return file_; }

  private:
    void Load(const Warn& warn);
    void Set(const std::string& key, nlohmann::ordered_json value);
    // Writes `next` and only then adopts it, so a failed write leaves memory matching the disk.
    void Commit(nlohmann::ordered_json next);
    const nlohmann::ordered_json* Find(const std::string& key) const;

    std::filesystem::path file_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace engine
